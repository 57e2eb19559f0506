#include "platform/ui/pointer_buttons.h"

#include "platform/ui/x_display.h"

// After Qt: the X11 headers define macros (None, Bool, KeyPress) that Qt's
// own names would collide with.
#include <X11/Xlib.h>

namespace zl::ui {

std::optional<bool> ServerButtonHeld() {
    Display* d = ToolkitDisplay();
    if (!d) return std::nullopt;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // A round trip: the answer is the server's state after every event it
    // has made so far, read or not.
    if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &x, &y, &mask)) return std::nullopt;
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

void CancelWindowManagerMove(WId window) {
    Display* d = ToolkitDisplay();
    if (!d || window == 0) return;
    // The window manager's protocol for moves a client asks for: the same
    // message that starts one, with the action "cancel".
    constexpr long kMoveResizeCancel = 11;
    constexpr long kSourceApplication = 1;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(window);
    e.xclient.message_type = XInternAtom(d, "_NET_WM_MOVERESIZE", False);
    e.xclient.format = 32;
    e.xclient.data.l[2] = kMoveResizeCancel;
    e.xclient.data.l[3] = Button1;
    e.xclient.data.l[4] = kSourceApplication;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
}

}  // namespace zl::ui
