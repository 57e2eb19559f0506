/*
 * Installs one process-wide native event filter that watches raw xcb events for focus-out and
 * passes the window's id to the callback, letting every event go on to Qt.
 */
#include "platform/ui/keyboard_loss.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <utility>

#include <xcb/xproto.h>

namespace zl::ui {
namespace {

class FocusOutFilter : public QAbstractNativeEventFilter {
public:
    explicit FocusOutFilter(std::function<void(WId)> lost) : lost_(std::move(lost)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit of response_type marks an event sent by another client; masking it counts
        // those focus-outs too.
        if ((event->response_type & 0x7F) != XCB_FOCUS_OUT) return false;
        const auto* out = static_cast<const xcb_focus_out_event_t*>(message);
        // Focus moving within the window or following the pointer, and a
        // keyboard grab, send no key-ups elsewhere.
        if (out->detail == XCB_NOTIFY_DETAIL_INFERIOR || out->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
        if (out->mode == XCB_NOTIFY_MODE_GRAB || out->mode == XCB_NOTIFY_MODE_UNGRAB) return false;
        // out->event is the window that lost the focus.
        lost_(static_cast<WId>(out->event));
        return false;
    }

private:
    std::function<void(WId)> lost_;
};

}  // namespace

void WatchKeyboardLoss(std::function<void(WId window)> lost) {
    static FocusOutFilter* filter = nullptr;
    // Only the first call installs a filter; later calls and their callbacks are dropped, and the
    // filter is never removed.
    if (filter || !QCoreApplication::instance()) return;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    filter = new FocusOutFilter(std::move(lost));
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

QEvent::Type KeyboardLostEvent() {
    // The type is registered on the first call, so every caller gets the same one.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace zl::ui
