// The on-screen keyboard: the keys' layout and colours, the mouse on the
// keys, the computer keyboard's entry points NoteDown3 / NoteUp3, the panic
// bar and the octave slider.
#include "core/base/stopwatch.h"
#include "core/score/shared_state.h"
#include "core/synth/key_layout.h"
#include "windows/synth/frmsynth.h"

namespace zl {
namespace {

const QColor kPressed = ui::Rgb(255, 0, 0);
const QColor kWhite = ui::Rgb(255, 255, 255);
const QColor kBlack = ui::Rgb(0, 0, 0);
const QColor kPanicLit = ui::Rgb(128, 255, 255);

}  // namespace

synth::KeyboardIo FrmSynth::KeyIo() {
    return {Output(), [this](int k) { PaintKey(k, kPressed); }, [this](int k) { PaintKeyAtRest(k); },
            [] { PumpMessagesIfInput(); }};
}

// ---- layout and colours

void FrmSynth::ApplyKeyLayout(const synth::KeyboardLayout& layout) {
    for (int i = 0; i < synth::kKeyCount; ++i) {
        const synth::KeyPlacement& p = layout[i];
        if (ui::PictureBox* key = CmdKey(i)) {
            key->Move(ui::TwipsToPixels(p.key.left), ui::TwipsToPixels(p.key.top), ui::TwipsToPixels(p.key.width),
                      ui::TwipsToPixels(p.key.height));
            key->ZOrder(0);
        }
        if (ui::TextBox* box = NoteX(i)) {
            box->Move(ui::TwipsToPixels(p.letterBox.left), ui::TwipsToPixels(p.letterBox.top),
                      ui::TwipsToPixels(p.letterBox.width), ui::TwipsToPixels(p.letterBox.height));
            box->ZOrder(0);
        }
        SetLetterBoxEnabled(i, false);
    }
}

void FrmSynth::LayoutKeys(float Scale) {
    // A key's kind is read from its colour, so a sounding key is laid out as
    // a white one until the next layout at rest.
    synth::KeyKinds kinds{};
    std::array<double, synth::kKeyCount> tops{};
    for (int i = 0; i < synth::kKeyCount; ++i) {
        const ui::PictureBox* key = CmdKey(i);
        kinds[i] = key && ui::ToVbColor(key->BackColor()) == 0;
        tops[i] = key ? ui::PixelsToTwips(key->Top()) : synth::kWhiteKeyTopTwips;
    }
    ApplyKeyLayout(synth::LayoutKeys(Scale, kinds, tops));
}

// A disabled letter box lets the mouse through to its key.
void FrmSynth::SetLetterBoxEnabled(int key, bool on) {
    ui::TextBox* box = NoteX(key);
    if (!box) return;
    box->SetEnabled(on);
    box->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

void FrmSynth::PaintKey(int key, const QColor& colour) {
    if (ui::PictureBox* k = CmdKey(key)) k->SetBackColor(colour);
    if (ui::TextBox* box = NoteX(key)) box->SetBackColor(colour);
}

// White when the key's top lies below -100 twips' line, black above it.
void FrmSynth::PaintKeyAtRest(int key) {
    const ui::PictureBox* k = CmdKey(key);
    if (!k) return;
    const bool white = ui::PixelsToTwips(k->Top()) > synth::kBlackTopLimitTwips;
    PaintKey(key, white ? kWhite : kBlack);
}

void FrmSynth::RepaintAllKeys() {
    for (int k = 0; k < synth::kKeyCount; ++k) PaintKeyAtRest(k);
}

// ---- computer keyboard entry points

void FrmSynth::NoteDown3(int16_t& k) {
    int pitchRow = 0;
    if (!synth::AcceptKeyDown(Keys, k, pitchRow)) return;
    (void)pitchRow;
    ComposeKeys.NoteSounded(k);
    PaintKey(k, kPressed);
    StartKeySound(k, Shared().SynthChannel, nullptr);
}

void FrmSynth::PlayComputerKey(int16_t k) {
    synth::RecordKeyDown(Keys, k);
    ComposeKeys.NoteSounded(k);
    PaintKey(k, kPressed);
    const SharedState& s = Shared();
    const int channel = s.SynthChannel;
    const int root = synth::KeyNote(k, s.Transpose);
    const uint64_t id = HeldKeys.Sounded(keyDownCode_, {k, channel, {root}});
    // Each tone joins the key's notes as it goes out, so a release inside the
    // strum owes it a note-off. The strum sends the words as they stand then,
    // which a press nested in its waits may have rewritten: those are this
    // key's notes too. What goes out after the key went up ends when the
    // strum is over.
    std::vector<int> late;
    StartKeySound(k, static_cast<int16_t>(channel), [&](int note) {
        if (id != 0 && !HeldKeys.AddNotes(id, {note})) late.push_back(note);
    });
    if (late.empty()) return;
    const synth::SynthOutput out = Output();
    for (uint32_t off : synth::OwedNoteOffs({k, channel, late}, {})) out.Send(off);
}

void FrmSynth::EndComputerKey(const synth::SoundedKey& sounded) {
    synth::ReleaseSends sent;
    releaseSends_ = &sent;
    int key = sounded.key;
    synth::RecordKeyUp(Keys, key);
    // On the channel of the press, whatever the channel slider says now.
    StopKeySound(static_cast<int16_t>(key), static_cast<int16_t>(sounded.channel));
    releaseSends_ = nullptr;
    const synth::SynthOutput out = Output();
    for (uint32_t off : synth::OwedNoteOffs(sounded, sent)) out.Send(off);
}

void FrmSynth::NoteUp3(int16_t& k) {
    int key = k;
    synth::RecordKeyUp(Keys, key);
    k = static_cast<int16_t>(key);
    StopKeySound(k, Shared().SynthChannel);
}

// The root's note-on of a key the computer keyboard accepted, then its chord
// (strummed when asked), all on `channel`. The chord's words start from the
// root's, so a strum ends on the root again.
void FrmSynth::StartKeySound(int16_t k, int16_t channel, const std::function<void(int note)>& toneSent) {
    const SharedState& s = Shared();
    Keys.NoteWords[0] = synth::KeyNote(k, s.Transpose);
    synth::SendNoteOn(Output(), channel, Keys.NoteWords[0]);
    ChordWords[0] = synthchords::NoteWord(k, s.Transpose, 0);
    RunChordStage(k, channel, false, toneSent);
}

// The root's note-off of a released key, with the transposition current now,
// then the chord's release. While the space bar holds a chord the chord
// release sends the root's note-off instead.
void FrmSynth::StopKeySound(int16_t k, int16_t channel) {
    const SharedState& s = Shared();
    if (Label5->Caption() != QLatin1String("32")) {
        Keys.NoteWords[0] = synth::KeyNote(k, s.Transpose);
        synth::SendNoteOff(Output(), channel, Keys.NoteWords[0]);
        PaintKeyAtRest(k);
    }
    RunChordStage(k, channel, true, nullptr);
}

// ---- mouse on the keys: single notes, no chords, no pitch row

void FrmSynth::CmdKey_MouseDown(int Index, int Button, int, float, float) {
    const SharedState& s = Shared();
    synth::MouseKeyDown(Keys, Index, Button, s.SynthChannel, s.Transpose, KeyIo());
}

void FrmSynth::CmdKey_MouseUp(int Index, int, int, float, float) {
    synth::MouseKeyUp(Keys, Index, KeyIo());
}

// ---- panic bar

void FrmSynth::Label4_MouseMove(int, int, float, float) {
    Label4->SetForeColor(kPanicLit);
    synth::ResetOutput(Output());
}

// A press on the bar also clears keys left red by a lost release.
void FrmSynth::Label4_MouseDown(int, int, float, float) { RepaintAllKeys(); }
void FrmSynth::Label4_MouseUp(int, int, float, float) { RepaintAllKeys(); }

// ---- octave slider: whole octaves, clamped to the range every key can sound

void FrmSynth::LblOct_MouseDown(int Button, int Shift, float X, float Y) {
    octSlider_->MouseDown(Button, Shift, X, Y);
}

void FrmSynth::LblOct_MouseMove(int Button, int Shift, float X, float Y) {
    if (!octSlider_->Dragging()) {
        const int octave = synth::HoverOctave(X, LblOct->Width(), LblOctPtr->Width());
        LblOct->SetToolTipText(QStringLiteral(" Oct  ") + QString::number(octave));
        return;
    }
    octSlider_->MouseMove(Button, Shift, X, Y);
}

void FrmSynth::LblOct_MouseUp(int Button, int Shift, float X, float Y) { octSlider_->MouseUp(Button, Shift, X, Y); }

void FrmSynth::OptOct_MouseMove(int Index, int, int, float, float) {
    if (ui::OptionButton* b = OptOct(Index)) b->SetToolTipText(Index == 0 ? "Single Note" : "Octave");
}

}  // namespace zl
