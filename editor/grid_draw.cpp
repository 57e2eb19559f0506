// Drawing of the melodic and percussion grids and the measure ruler.
#include "score/form1.h"

namespace zl {

void Form1::DrawNoteArray() {}
void Form1::DrawBeatArray() {}
void Form1::DrawMeasureRuler() {}

}  // namespace zl
