#pragma once
// Where the four tool windows open when no place is stored: the Setup
// toolbar, the Editing toolbar, the Recording toolbar and the tutorial, each
// by its own rule where that leaves them apart, arranged together so that
// none covers the main window's command bar and, on a screen too small for
// them all, none covers another's title strip.
#include "core/score/setup_toolbar.h"

namespace zl {

enum class ToolWindowKind { Setup, Editing, Recording, Tutorial };

// The window's first-start place on a screen of this size (twips).
setupbar::WindowBox FirstStartPlace(ToolWindowKind window, double screenWidth, double screenHeight);

// The box the main window's command bar takes at the main window's
// first-start place on a screen of this size (twips).
setupbar::WindowBox FirstStartCommandBar(double screenWidth, double screenHeight);

}  // namespace zl
