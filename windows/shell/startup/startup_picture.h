#pragma once
// The start-up window's picture: the program's name over a stave with a few
// notes, drawn to the window's size.
#include <QPixmap>
#include <QSize>

namespace zl::shell {

QPixmap StartupPicture(QSize size);

}  // namespace zl::shell
