// The computer keyboard: key-down, typed character and key-up find the
// on-screen key through the letter boxes' scheme and sound or release it with
// NoteDown3 / NoteUp3, whose repeat guard swallows the keyboard's auto-repeat.
// The form delivers virtual key numbers and drops auto-repeated releases, so
// a held key gives one key-up.
#include "windows/synth/frmsynth.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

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
    if (CancelPendingRelease(KeyCode)) return;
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
    if (k == keyscheme::kNoKey || synth::IsRepeatedPress(Keys, k)) return;
    ComposeKeys.KeyDown(QString(QChar(KeyCode)));
    NoteDown3(k);
}

void FrmSynth::Form_KeyPress(int& KeyAscii) {
    if (Check1->Value() == 1) return;
    ComposeKeys.KeyDown(QString(QChar(KeyAscii)));
    int16_t k = static_cast<int16_t>(keyscheme::PatternLookup(Scheme(), KeyAscii));
    if (k == keyscheme::kNoKey && KeyAscii != kSpace) return;
    if (synth::IsRepeatedPress(Keys, k)) return;
    Keys.TypedKeyIndex = k;
    NoteDown3(k);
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
    // Keys outside the looked-up range sounded through their typed
    // character, so the key found for it is released.
    int16_t k = IsExactCode(KeyCode) ? static_cast<int16_t>(keyscheme::ExactLookup(Scheme(), KeyCode))
                                     : Keys.TypedKeyIndex;
    NoteUp3(k);
}

}  // namespace zl
