// The computer keyboard: key-down, typed character and key-up find the
// on-screen key through the letter boxes' scheme and sound or release it.
// The keys that are down are followed by key code (HeldKeys): a key-down of
// a key that is down is the keyboard's auto-repeat and sounds nothing, and a
// key-up ends what its key sounded and nothing else. The form delivers
// virtual key numbers and drops the auto-repeated releases it recognises;
// the release grace covers those it cannot.
#include "windows/synth/frmsynth.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "platform/ui/keyboard_loss.h"

namespace zl {
namespace {

constexpr int kSpace = 32;
// Key codes looked up as characters at key-down and key-up.
constexpr int kFirstExactCode = 45;
constexpr int kLastExactCode = 90;

bool IsExactCode(int code) { return code >= kFirstExactCode && code <= kLastExactCode; }

// Key-ups waiting out their grace, by key code.
QHash<int, QPointer<QTimer>>& pendingReleases() {
    static QHash<int, QPointer<QTimer>> pending;
    return pending;
}

// A press of a key whose key-up is still waiting: the key never went up.
bool CancelPendingRelease(int code) {
    auto it = pendingReleases().find(code);
    if (it == pendingReleases().end()) return false;
    if (QTimer* t = it.value()) t->deleteLater();
    pendingReleases().erase(it);
    return true;
}

}  // namespace

void FrmSynth::Form_KeyDown(int& KeyCode, int /*Shift*/) {
    if (Check1->Value() == 1) return;
    repeatKeyDown_ = CancelPendingRelease(KeyCode) || HeldKeys.IsDown(KeyCode);
    if (repeatKeyDown_) return;
    keyDownCode_ = KeyCode;
    HeldKeys.Down(KeyCode);
    ComposeKeys.KeyDownSilent();
    if (KeyCode == kSpace) {
        SpaceKeyCode = kSpace;
        Label5->SetCaption(Check2->Value() == 1 ? QStringLiteral("32") : QStringLiteral("1"));
    }
    if (!IsExactCode(KeyCode)) {
        int ascii = KeyCode;
        Form_KeyPress(ascii);
        return;
    }
    int16_t k = static_cast<int16_t>(keyscheme::ExactLookup(Scheme(), KeyCode));
    if (k == keyscheme::kNoKey) return;
    ComposeKeys.KeyDown(QString(QChar(KeyCode)));
    PlayComputerKey(k);
    // A key pressed inside this key's strum made itself the key being
    // handled; this key's typed character comes next and belongs to this key.
    keyDownCode_ = KeyCode;
}

void FrmSynth::Form_KeyPress(int& KeyAscii) {
    if (Check1->Value() == 1) return;
    // The typed character of an auto-repeated key-down.
    if (std::exchange(repeatKeyDown_, false)) return;
    // Its key went up while its key-down was still being handled (inside the
    // key's strum): sounding it now would leave a note no key-up ends.
    if (!HeldKeys.IsDown(keyDownCode_)) return;
    ComposeKeys.KeyDown(QString(QChar(KeyAscii)));
    int16_t k = static_cast<int16_t>(keyscheme::PatternLookup(Scheme(), KeyAscii));
    if (k == keyscheme::kNoKey && KeyAscii != kSpace) return;
    // The key-down of this character found the same key already.
    if (HeldKeys.HasSounded(keyDownCode_, k)) return;
    Keys.TypedKeyIndex = k;
    if (k == keyscheme::kNoKey) return;
    PlayComputerKey(k);
}

void FrmSynth::Form_KeyUp(int& KeyCode, int /*Shift*/) {
    if (Check1->Value() == 1) return;
    if (KeyReleaseGraceMs <= 0) {
        ReleaseKey(KeyCode);
        return;
    }
    CancelPendingRelease(KeyCode);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    const int code = KeyCode;
    connect(timer, &QTimer::timeout, this, [this, code, timer] {
        pendingReleases().remove(code);
        timer->deleteLater();
        ReleaseKey(code);
    });
    pendingReleases().insert(code, timer);
    timer->start(KeyReleaseGraceMs);
}

void FrmSynth::ReleaseKey(int KeyCode) {
    ComposeKeys.KeyUp();
    if (KeyCode == kSpace) {
        SpaceKeyCode = 0;
        Label5->SetCaption(Check2->Value() == 1 ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // A key that sounded nothing releases nothing: releasing the last typed
    // key instead would cut a key still held and spoil the next press.
    for (const synth::SoundedKey& sounded : HeldKeys.Up(KeyCode)) EndComputerKey(sounded);
}

void FrmSynth::ReleaseAllKeys() {
    for (int code : HeldKeys.DownCodes()) {
        CancelPendingRelease(code);
        ReleaseKey(code);
    }
}

void FrmSynth::EndHeldNotes() {
    ReleaseAllKeys();
    synth::EndMouseNote(Keys, KeyIo());
}

void FrmSynth::Form_Deactivate() { EndHeldNotes(); }

// Another application took the keyboard (the program's own windows call
// Form_Deactivate; the window system's word comes at once, Qt's
// deactivation only when the keyboard stays away), or the window was hidden
// or closed: the key-ups of the keys held now go elsewhere, so they end
// here, inside a running strum too.
bool FrmSynth::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate || e->type() == QEvent::Hide || e->type() == ui::KeyboardLostEvent())
        EndHeldNotes();
    return ui::Form::event(e);
}

}  // namespace zl
