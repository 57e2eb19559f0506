// Drawing of the note panel: pitch ruler, note strip and chord strip.
#include "windows/main/form1.h"

namespace zl {

void Form1::DrawPitchRuler() {}
void Form1::DrawNoteStrip() {}
void Form1::DrawSelectorGrid() {}
void Form1::DrawChordStrip() {}

}  // namespace zl
