#pragma once
// A held key's auto-repeat on X11. By default the X server sends each repeat
// as a key release followed by a key press, and a window can tell such a
// release from a real one only when the press already waits behind it; one
// that arrives alone looks like the key going up. XKB lets a client ask for
// "detectable" auto-repeat instead: repeats come as presses alone, and the
// only release is the real one.
namespace zl::ui {

// Asks the display server for detectable auto-repeat, once; later calls give
// the first answer. True when the server agreed (then every key release is a
// real one); false on other platforms and where the server refuses.
bool DetectableKeyRepeat();

}  // namespace zl::ui
