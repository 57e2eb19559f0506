/*
 * Wraps the calls on the shared MIDI output handle: closing it, counting the devices, and packing
 * and sending the four effect controllers. Also keeps the synthesizer's chord-type names, plus a
 * hook that lets selecting a name set the synthesizer's option as well. The hook stays unset until
 * SetChordOptionSelector installs one.
 */
#include "core/score/midi_helpers.h"

#include <array>

#include "platform/midi/midi_out.h"
#include "core/score/shared_state.h"
#include "core/base/message_box.h"
#include "core/base/vb_math.h"

namespace zl {
namespace {

constexpr std::array<const char*, 11> kSynthChordNames = {
    " Note",      " Major",        " Minor",     " Major 7th", " Minor 7th", " Minor 7th-5",
    " Diminished", " Dominant 7th", " Major 9th", " Minor 9th", " Octave"};

// A function-local static, so the hook exists from its first use by any caller and stays empty
// until one is installed.
std::function<void(int16_t)>& chordSelector() {
    static std::function<void(int16_t)> selector;
    return selector;
}

void sendController(int controller, int16_t value, int16_t channel) {
    winmm::midiOutShortMsg(Shared().MidiOutHandle, ControllerMessage(controller, value, channel));
}

}  // namespace

void CloseMidiOut() { winmm::midiOutClose(Shared().MidiOutHandle); }

int16_t DetectMidiOutputs() {
    const uint32_t count = winmm::midiOutGetNumDevs();
    // Clamps the unsigned device count to the largest int32 before it is stored.
    Shared().MidiOutCount = count > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(count);
    // Returns -1, the true value in the program's -1/0 flag convention.
    if (Shared().MidiOutCount > 0) return -1;
    ui::MessageBox(QStringLiteral("Unable to detect any midi output devices.\r\n\r\nTerminating..."),
                   ui::kMbOkOnly | ui::kMbCritical, QString::fromLatin1(ui::kAppTitle) + QStringLiteral(" - Error"));
    return 0;
}

uint32_t ControllerMessage(int controller, int16_t value, int16_t channel) {
    // Computed wide so that any 16-bit value packs without overflow, then
    // kept to its low 32 bits as the message is.
    const int64_t packed = int64_t{value} * 65536 + int64_t{controller} * 256 + 0xB0 + channel;
    return static_cast<uint32_t>(packed);
}

void SendModulation(int16_t value, int16_t channel) { sendController(1, value, channel); }
void SendPan(int16_t value, int16_t channel) { sendController(10, value, channel); }
void SendReverb(int16_t value, int16_t channel) { sendController(91, value, channel); }
void SendChorus(int16_t value, int16_t channel) { sendController(93, value, channel); }

TwipsPoint PlaceFormPosition(double screenWidthTwips, double screenHeightTwips, double windowWidthTwips,
                             double windowHeightTwips) {
    TwipsPoint p;
    // A screen 19200 twips wide and a window 9600 wide give left 4800. When VbIntDiv yields no
    // value, the coordinate becomes 0.
    p.left = VbIntDiv(screenWidthTwips - windowWidthTwips, 2).value_or(0);
    p.top = VbIntDiv(screenHeightTwips - windowHeightTwips, 3).value_or(0);
    return p;
}

QString ChordTypeName(int16_t index) {
    // Rejects any index outside 0..10, so the table is never read out of range.
    if (index < 0 || index >= static_cast<int16_t>(kSynthChordNames.size())) return QString();
    return QString::fromLatin1(kSynthChordNames[static_cast<std::size_t>(index)]);
}

QString SelectChordType(int16_t index) {
    const QString name = ChordTypeName(index);
    if (name.isEmpty()) return name;
    // The hook runs only for a valid index, and only when one is installed.
    if (chordSelector()) chordSelector()(index);
    return name;
}

void SetChordOptionSelector(std::function<void(int16_t)> selector) { chordSelector() = std::move(selector); }

}  // namespace zl
