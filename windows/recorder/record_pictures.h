#pragma once
// The Recording toolbar's pictures, drawn in code: the small
// record mark beside its title, and the faces of the five media buttons (0 open,
// 1 play, 2 pause, 3 stop, 4 save as).
#include <QPixmap>
#include <QString>

namespace zl::recorder_pictures {

QPixmap RecordDot(int size);
QPixmap MediaButton(int index, int size);

}  // namespace zl::recorder_pictures
