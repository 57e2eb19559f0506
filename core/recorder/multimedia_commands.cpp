/*
 * Builds each multimedia command as text, sends it once through SendString, and turns the reply
 * into something the recorder can use. Action commands go through ResultText to become reply text.
 * Status queries go through StatusNumber to become a number. The length queries switch the
 * device's time format before asking and put it back to frames afterwards, so a later position
 * query still reads frames. Every file name is checked with UsableFileName and wrapped by quoted
 * before it enters a command.
 */
#include "core/recorder/multimedia_commands.h"

#include "core/recorder/capture_device.h"

#include "core/base/vb_math.h"
#include "core/recorder/mci_interpreter.h"

namespace zl::mci {
namespace {

// Only the return code matters here: no reply text is asked for, and the code becomes "Success" or
// the error's text.
QString action(const QString& command) { return ResultText(SendString(command)); }

// A name in quotes, its own quotes doubled: the interpreter reads it back
// whole, whatever it holds.
QString quoted(QString path) { return QLatin1Char('"') + path.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// A failed send gives -1 whatever the reply holds; otherwise the reply's leading number is used.
int32_t statusQuery(const QString& command) {
    QString reply;
    if (SendString(command, &reply) != kMciOk) return -1;
    return StatusNumber(reply);
}

QString setFormat(const QString& alias, const char* format) {
    return QStringLiteral("set ") + alias + QStringLiteral(" time format ") + QLatin1String(format);
}

}  // namespace

QString ResultText(int code) {
    if (code == kMciOk) return kSuccess;
    QString text;
    GetErrorString(code, text);
    return text;
}

bool UsableFileName(const QString& path) {
    for (QChar c : path)
        if (c == u'\r' || c == u'\n' || c == QChar(0)) return false;
    return true;
}

QString MciOpenDevice(int64_t parentWindow, const QString& alias, const QString& path, const QString& deviceType) {
    // The name is refused before anything is sent, so no device is opened for it.
    if (!UsableFileName(path)) return ResultText(kErrBadFileName);
    return action(QStringLiteral("open ") + quoted(path) + QStringLiteral(" type ") + deviceType +
                  QStringLiteral(" Alias ") + alias + QStringLiteral(" parent ") + QString::number(parentWindow) +
                  QStringLiteral(" Style ") + QString::number(kChildWindowStyle));
}

QString MciPlayRange(const QString& alias, const QString& from, const QString& to) {
    const QString start = Val(from) == 0 ? QStringLiteral("0") : from;
    // A "to" of 0 is replaced by the length in frames, which also leaves the device in frames.
    // When that length cannot be read, "-1" is what is sent as the end.
    const QString end = Val(to) == 0 ? QString::number(MciLengthFrames(alias)) : to;
    return action(QStringLiteral("play ") + alias + QStringLiteral(" from ") + start + QStringLiteral(" to ") + end);
}

QString MciCloseDevice(const QString& alias) { return action(QStringLiteral("Close ") + alias); }
QString MciPause(const QString& alias) { return action(QStringLiteral("Pause ") + alias); }
QString MciResume(const QString& alias) { return action(QStringLiteral("Resume ") + alias); }
QString MciStop(const QString& alias) { return action(QStringLiteral("Stop ") + alias); }

QString MciSaveCapture(const QString& path) {
    if (!UsableFileName(path)) return ResultText(kErrBadFileName);
    const int code = SendString(QStringLiteral("Save capture ") + quoted(path));
    // The system's reason, when the device knows it, goes with the failure.
    const QString reason = code == kErrCannotWrite ? LastCaptureSaveFailure() : QString();
    return reason.isEmpty() ? ResultText(code) : ResultText(code) + QStringLiteral(" (") + reason + QLatin1Char(')');
}

QString MciStopCapture(const QString&) { return action(QStringLiteral("stop capture")); }
QString MciCloseCapture(const QString&) { return action(QStringLiteral("close capture ")); }
QString MciCloseAll() { return action(QStringLiteral("Close All")); }

int32_t MciLengthFrames(const QString& alias) {
    // The result of the format change is not checked, so the length query is sent even when the
    // change failed.
    SendString(setFormat(alias, "frames"));
    return statusQuery(QStringLiteral("status ") + alias + QStringLiteral(" length"));
}

int32_t MciLengthMs(const QString& alias) {
    SendString(setFormat(alias, "ms"));
    // Asked in milliseconds, then the format goes back to frames even when the query failed.
    const int32_t length = statusQuery(QStringLiteral("status ") + alias + QStringLiteral(" length"));
    SendString(setFormat(alias, "frames"));
    return length;
}

int32_t MciPosition(const QString& alias) {
    return statusQuery(QStringLiteral("status ") + alias + QStringLiteral(" position"));
}

std::optional<int32_t> MciFrameRate(const QString& alias) {
    const int32_t ms = MciLengthMs(alias);
    const int32_t frames = MciLengthFrames(alias);
    // This -1 is a value inside the optional, distinct from the empty result for a zero length.
    if (ms == -1 || frames == -1) return -1;
    if (ms == 0) return std::nullopt;
    // For example, 5000 frames over 5000 ms gives 5000 / 5.0 = 1000. A quotient that cannot be
    // made a 32-bit integer gives an empty result.
    const auto rate = VbToInteger<int32_t>(frames / (ms / 1000.0));
    return rate ? *rate : std::optional<int32_t>();
}

int32_t StatusNumber(const QString& reply) {
    // A reply with no leading number reads as 0, not -1.
    const auto value = VbToInteger<int32_t>(LeadingNumber(reply).value_or(0.0));
    return value ? *value : -1;
}

}  // namespace zl::mci
