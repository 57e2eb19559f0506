#pragma once
// The small procedures around the program's one MIDI output
// (Shared().MidiOutHandle): closing it, counting the output devices, and the
// four effect controllers sent before every score note; plus the keyboard
// synthesizer's chord-type names and the placement of its window.
#include <QString>
#include <cstdint>
#include <functional>


namespace zl {

// Closes the output named by MidiOutHandle; any failure is ignored and the
// handle keeps its value (later sends on it are lost until a window opens the
// output again).
void CloseMidiOut();

// Stores the number of output devices in MidiOutCount and returns -1 when
// there is at least one. With none it shows the critical message "Unable to
// detect any midi output devices." + CR LF CR LF + "Terminating..." titled
// "Zembrio Lumo - Error" and returns 0; nothing else ends.
int16_t DetectMidiOutputs();

// Controller messages on MidiOutHandle: value * 65536 + controller * 256 +
// 0xB0 + channel, the value packed unchanged; the send result is ignored.
void SendModulation(int16_t value, int16_t channel);  // controller 1
void SendPan(int16_t value, int16_t channel);         // controller 10
void SendReverb(int16_t value, int16_t channel);      // controller 91
void SendChorus(int16_t value, int16_t channel);      // controller 93
// The packed message itself.
uint32_t ControllerMessage(int controller, int16_t value, int16_t channel);

// Where PlaceForm puts a window, in twips: left = (screen width - window
// width) \ 2, top = (screen height - window height) \ 3, each difference
// rounded to a whole number first.
struct TwipsPoint {
    int64_t left = 0;
    int64_t top = 0;
    bool operator==(const TwipsPoint&) const = default;
};
TwipsPoint PlaceFormPosition(double screenWidthTwips, double screenHeightTwips, double windowWidthTwips,
                             double windowHeightTwips);

// The synthesizer's eleven chord-type names, each with its leading blank:
// " Note", " Major", ..., " Octave" for 0..10; any other index gives "".
QString ChordTypeName(int16_t index);
// The same name; for 0..10 it also selects the synthesizer's chord option of
// that index through the selector hook. Any other index selects nothing.
QString SelectChordType(int16_t index);
// The synthesizer installs this (it may load its window hidden to do so);
// until then selecting does nothing. Pass nullptr to remove it.
void SetChordOptionSelector(std::function<void(int16_t index)> selector);

}  // namespace zl
