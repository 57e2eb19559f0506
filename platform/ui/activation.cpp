/*
 * Carries out the activation rule's state changes. Activated and Returned mark the application
 * active and pick which windows get Deactivate and Activate, while Gone, TakeReturn and
 * SettleInstead clear or use up the remembered last, settle and return windows once those windows
 * vanish or their time runs out.
 */
#include "platform/ui/activation.h"

namespace zl::ui {

ActivationRule::Outcome ActivationRule::Activated(Form* w, bool previousShown) {
    Outcome out;
    SetApplicationActive(true);
    // A null window, or the same window again (the user coming back from another application),
    // runs nothing.
    if (!w || w == last_) return out;
    if (last_ && previousShown) out.deactivate = last_;
    out.activate = w;
    last_ = w;
    return out;
}

ActivationRule::Outcome ActivationRule::Returned(Form* w, bool previousShown) {
    Outcome out;
    if (!w) return out;
    SetApplicationActive(true);
    returnTo_ = nullptr;
    if (last_ && last_ != w && previousShown) out.deactivate = last_;
    out.activate = w;
    last_ = w;
    return out;
}

void ActivationRule::Gone(Form* w) {
    if (w && w == last_) last_ = nullptr;
    if (w && w == settleTo_) settleTo_ = nullptr;
    if (w && w == returnTo_) returnTo_ = nullptr;
}

bool ActivationRule::TakeReturn(Form* w, int64_t nowMs) {
    // An expired wait is cleared first, so a window shown more than kReturnWaitMs (5000 ms) later
    // gets false.
    if (returnTo_ && nowMs - returnSince_ > kReturnWaitMs) returnTo_ = nullptr;
    if (!w || w != returnTo_) return false;
    returnTo_ = nullptr;
    return true;
}

Form* ActivationRule::SettleInstead(Form* w, int64_t nowMs) {
    // Past kSettleMs the settle ends for good, not only for this one report.
    if (!settleTo_ || nowMs - settleSince_ > kSettleMs) {
        settleTo_ = nullptr;
        return nullptr;
    }
    // The opener itself coming is what was asked for; the manager may still
    // move the keyboard on afterwards, so the while goes on.
    return w == settleTo_ ? nullptr : settleTo_;
}

}  // namespace zl::ui
