#pragma once
// The toolkit's own connection to the X server, for the requests the toolkit
// does not make itself: what is asked or selected there comes back in the
// toolkit's event stream, in order with its window events.
struct _XDisplay;

namespace zl::ui {

// nullptr where the windows are not X's.
_XDisplay* ToolkitDisplay();

}  // namespace zl::ui
