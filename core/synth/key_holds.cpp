/*
 * Keeps, for each computer key code that is down, the on-screen keys it sounded and their notes,
 * and works out which note-offs a release still owes. Down opens an empty entry, Sounded appends
 * under a fresh id only while that entry exists, AddNotes extends an entry found by id across all
 * codes, and Up removes the code's entry and returns its keys in order. OwedNoteOffs then checks
 * those notes against what the release itself sent.
 */
#include "core/synth/key_holds.h"

#include <algorithm>

#include "core/synth/synth_output.h"

namespace zl::synth {
namespace {

constexpr uint32_t kNoteOff = 0x80;

// The status is read from the low byte and the note from the byte above it; the velocity byte is
// not checked.
bool IsNoteOff(uint32_t message, int channel, int note) {
    return (message & 0xFF) == kNoteOff + static_cast<uint32_t>(channel) &&
           ((message >> 8) & 0xFF) == static_cast<uint32_t>(note);
}

}  // namespace

bool KeyHolds::HasSounded(int code, int key) const {
    const auto it = held_.find(code);
    if (it == held_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [key](const SoundedKey& s) { return s.key == key; });
}

uint64_t KeyHolds::Sounded(int code, SoundedKey sounded) {
    const auto it = held_.find(code);
    if (it == held_.end()) return 0;
    // The id is pre-incremented from 0, so real ids start at 1 and the 0 returned above cannot be
    // mistaken for one.
    sounded.id = ++lastId_;
    it->second.push_back(std::move(sounded));
    return lastId_;
}

bool KeyHolds::AddNotes(uint64_t id, const std::vector<int>& notes) {
    for (auto& [code, sounded] : held_)
        for (SoundedKey& s : sounded)
            if (s.id == id) {
                s.notes.insert(s.notes.end(), notes.begin(), notes.end());
                return true;
            }
    // False means the entry went with its key's Up, which removes every SoundedKey of that code.
    return false;
}

std::vector<SoundedKey> KeyHolds::Up(int code) {
    const auto it = held_.find(code);
    if (it == held_.end()) return {};
    std::vector<SoundedKey> out = std::move(it->second);
    // Erasing the entry makes the code no longer down, so its next key-down counts as a fresh
    // press.
    held_.erase(it);
    return out;
}

std::vector<int> KeyHolds::DownCodes() const {
    std::vector<int> out;
    for (const auto& [code, sounded] : held_) out.push_back(code);
    return out;
}

std::vector<uint32_t> OwedNoteOffs(const SoundedKey& sounded, const ReleaseSends& sent) {
    std::vector<uint32_t> owed;
    if (sent.reset) return owed;
    for (int note : sounded.notes) {
        if (!IsDataByte(note)) continue;
        const auto silenced = [&](uint32_t m) { return IsNoteOff(m, sounded.channel, note); };
        if (std::any_of(sent.messages.begin(), sent.messages.end(), silenced)) continue;
        const uint32_t off = Pack(static_cast<int>(kNoteOff) + sounded.channel, note, 0);
        // Duplicates collapse: notes {60, 72, 60} on channel 0 owe two note-offs, not three.
        if (std::find(owed.begin(), owed.end(), off) == owed.end()) owed.push_back(off);
    }
    return owed;
}

}  // namespace zl::synth
