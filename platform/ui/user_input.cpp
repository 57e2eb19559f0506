#include "platform/ui/user_input.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <utility>

#include <xcb/xcb.h>

#include "platform/ui/x_display.h"

// After Qt: the X11 headers define macros (None, Bool, KeyPress) that Qt's
// own names would collide with.
#include <X11/Xlib.h>
#include <X11/extensions/XI2proto.h>
#include <X11/extensions/XInput2.h>

namespace zl::ui {
namespace {

class RawInputFilter : public QAbstractNativeEventFilter {
public:
    RawInputFilter(int opcode, std::function<void(bool)> input) : opcode_(opcode), input_(std::move(input)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_GE_GENERIC) return false;
        const auto* raw = static_cast<const xXIRawEvent*>(message);
        if (raw->extension != opcode_) return false;
        if (raw->evtype == XI_RawKeyPress)
            input_(false);
        else if (raw->evtype == XI_RawButtonPress && !WheelStep(raw->detail))
            input_(true);
        return false;  // the toolkit may listen as well
    }

private:
    // Buttons 4 to 7 are the wheel's steps: they scroll, they activate
    // nothing.
    static bool WheelStep(uint32_t button) { return button >= 4 && button <= 7; }

    int opcode_;
    std::function<void(bool)> input_;
};

}  // namespace

void WatchUserInput(std::function<void(bool)> input) {
    static RawInputFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance()) return;
    // The toolkit's own connection, so that these events and its window
    // events come in one stream, in the server's order.
    Display* d = ToolkitDisplay();
    if (!d) return;
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (!XQueryExtension(d, "XInputExtension", &opcode, &firstEvent, &firstError)) return;
    // The toolkit announced its version of the extension on this
    // connection; raw events reach every client that selects them only from
    // version 2.1 on (before, a grab kept them to the grabbing client).
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    if (XISelectEvents(d, DefaultRootWindow(d), &mask, 1) != Success) return;
    XFlush(d);
    filter = new RawInputFilter(opcode, std::move(input));
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

}  // namespace zl::ui
