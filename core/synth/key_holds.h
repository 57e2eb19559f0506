#pragma once
// The computer keys held down on the synthesizer, by key code, and what each
// one sounded. This is what decides, for the computer keyboard:
//  - a key-down of a key that is already down is the keyboard's auto-repeat
//    and sounds nothing, however many other keys went up or down meanwhile
//    and whatever the mouse played;
//  - a key-up ends every note its key started, as they went out at the press
//    (root and chord tones, on the channel of the press), whatever the mode,
//    chord type, octave or channel say by the time of the release;
//  - a key that sounded nothing releases nothing.
// One computer key can sound more than one on-screen key: its key-down finds
// one box and its typed character another (a box holding "?").
#include <cstdint>
#include <map>
#include <vector>

namespace zl::synth {

// One on-screen key that a computer key sounded, with its notes as they went
// out: the root first, then its chord tones.
struct SoundedKey {
    int key = 0;
    int channel = 0;
    std::vector<int> notes;
    uint64_t id = 0;  // given by KeyHolds::Sounded
};

class KeyHolds {
public:
    // From the key's first key-down to its key-up.
    bool IsDown(int code) const { return held_.count(code) != 0; }
    void Down(int code) { held_.try_emplace(code); }
    // True when the key with `code` is down and has sounded on-screen `key`.
    bool HasSounded(int code, int key) const;
    // Records what the key with `code` sounded and returns its id; 0, and
    // nothing recorded, while the key is not down.
    uint64_t Sounded(int code, SoundedKey sounded);
    // Adds notes to what was recorded under `id`. False when that key went
    // up meanwhile (a strum pumps events, a release can run inside it).
    bool AddNotes(uint64_t id, const std::vector<int>& notes);
    // The key went up: what it sounded, in the order it sounded them (none
    // for a key that sounded nothing, or was not down).
    std::vector<SoundedKey> Up(int code);
    std::vector<int> DownCodes() const;

private:
    std::map<int, std::vector<SoundedKey>> held_;
    uint64_t lastId_ = 0;
};

// What a release sent: its messages and whether it reset the output.
struct ReleaseSends {
    std::vector<uint32_t> messages;
    bool reset = false;
};

// The note-offs a release still owes `sounded`: one for each of its notes
// that the release's own messages did not silence on its channel (nothing
// after a reset, which silences everything).
std::vector<uint32_t> OwedNoteOffs(const SoundedKey& sounded, const ReleaseSends& sent);

}  // namespace zl::synth
