/*
 * A single SharedState, built on the first call and returned to every caller.
 */
#include "score/shared_state.h"

namespace zl {

SharedState& Shared() {
    static SharedState state;
    return state;
}

}  // namespace zl
