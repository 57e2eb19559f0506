#pragma once
// Hiding and re-showing the open tool windows around a modal dialog, so none
// of them covers it; a caller that wants this wraps its dialog in the pair.
// A tool window counts as open while its flag in Shared().ToolWindowFlags
// holds -1; the windows stay loaded throughout.
namespace zl {

// Hides the Editing toolbar, the Setup toolbar, the Recording toolbar and the
// tutorial, in that order, each only while its flag is set.
void HideOpenToolbars();
// Shows the same windows again, lowest first in the stacking order they had,
// each only while its flag is set
// (a window closed in between is left alone). They come back without taking
// the activation, but for the window the dialog was opened from, which gets
// the keyboard back (the recorder's Open File).
void ShowOpenToolbars();

}  // namespace zl
