#include "platform/ui/activation.h"

namespace zl::ui {

ActivationRule::Outcome ActivationRule::Activated(Form* w, bool previousShown) {
    Outcome out;
    appActive_ = true;
    if (!w || w == last_) return out;
    if (last_ && previousShown) out.deactivate = last_;
    out.activate = w;
    last_ = w;
    return out;
}

ActivationRule::Outcome ActivationRule::Returned(Form* w, bool previousShown) {
    Outcome out;
    if (!w) return out;
    appActive_ = true;
    if (last_ && last_ != w && previousShown) out.deactivate = last_;
    out.activate = w;
    last_ = w;
    return out;
}

void ActivationRule::Gone(Form* w) {
    if (w && w == last_) last_ = nullptr;
}

}  // namespace zl::ui
