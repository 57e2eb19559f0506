#pragma once
// What each step's tip says: the explanation the info pop-up shows before the
// step performs itself. The text is the step's own pieces, with CR LF where a
// piece ends a line, and the lesson's tail after the last piece or line end.
#include <QString>

namespace zl::tutorial {

// The whole tip of step `index` of lesson `lesson` (a tab number), tail
// included; empty for a label without a step.
QString TipText(int lesson, int index);

}  // namespace zl::tutorial
