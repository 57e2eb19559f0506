#include "platform/ui/window_system.h"

#include "platform/ui/x_display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>
#include <QtGui/qguiapplication_platform.h>

// After Qt: the X11 headers define macros (None, Bool, KeyPress) that Qt's
// own names would collide with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zl::ui {

Display* ToolkitDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

void PrepareWindowSystem() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArray("1"));
}

bool WindowManagerRunning() {
    Display* d = ToolkitDisplay();
    if (!d) return false;
    // A window manager names a window of its own in this property of the
    // root window, and the same property of that window names it again; a
    // stale value left by one that ended names a window that is gone.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    const auto supportingWindow = [d, check](Window of) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        if (XGetWindowProperty(d, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                Success &&
            data && type == XA_WINDOW && format == 32 && count == 1)
            found = *reinterpret_cast<Window*>(data);
        if (data) XFree(data);
        return found;
    };
    const Window wm = supportingWindow(DefaultRootWindow(d));
    if (wm == 0) return false;
    // Asking a window that is gone raises an X error: look it up quietly.
    XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window again = supportingWindow(wm);
    XSync(d, False);
    XSetErrorHandler(old);
    return again == wm;
}

void RestateOwner(WId owned, WId owner) {
    Display* d = ToolkitDisplay();
    if (!d || owned == 0 || owner == 0) return;
    const Window value = static_cast<Window>(owner);
    XChangeProperty(d, static_cast<Window>(owned), XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(d);
}

}  // namespace zl::ui
