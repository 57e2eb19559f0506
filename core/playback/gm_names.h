#pragma once
// The General MIDI names the program shows: the 128 melodic programs and the
// 47 percussion keys 35..81. One table for every list and tooltip that names
// an instrument (the instrument chooser's two lists, the grids' tooltips).
#include <QString>

namespace zl {

inline constexpr int kGmProgramCount = 128;
inline constexpr int kGmPercussionCount = 47;
inline constexpr int kFirstGmPercussionKey = 35;

// The name of program i (0..127); empty for any other i.
QString GmProgramName(int i);
// The name of percussion key 35 + i (i 0..46); empty for any other i.
QString GmPercussionName(int i);

}  // namespace zl
