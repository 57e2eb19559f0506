#pragma once
// The recorder's command layer: one small operation per multimedia command,
// each building its text, sending it once to the program's interpreter and
// converting the reply. Action commands return "Success" or the error's
// text, which the recorder shows and logs; status queries return a whole
// number or -1.
//
// File names always go into a command in double quotes, whole, their own
// double quotes doubled; a name holding CR, LF or NUL (which no command can
// carry) is refused before anything is sent (the reply is the interpreter's
// text for a bad file name), so a name can never change what a command does.
// No command is cut at any length.
#include <QString>
#include <cstdint>
#include <optional>

namespace zl::mci {

inline const QString kSuccess = QStringLiteral("Success");

// The reply text of a return code: "Success" for 0, else the error's text.
QString ResultText(int code);
// True when the name can stand quoted in a command.
bool UsableFileName(const QString& path);

// Window style of a device that draws into its parent window (WS_CHILD).
inline constexpr int64_t kChildWindowStyle = 1073741824;

QString MciOpenDevice(int64_t parentWindow, const QString& alias, const QString& path, const QString& deviceType);
// From and to are number texts; a "to" whose value is 0 means the length.
QString MciPlayRange(const QString& alias, const QString& from, const QString& to);
QString MciCloseDevice(const QString& alias);
QString MciPause(const QString& alias);
QString MciResume(const QString& alias);
QString MciStop(const QString& alias);
QString MciSaveCapture(const QString& path);
// The path arguments of these two are not used: the capture has one alias.
QString MciStopCapture(const QString& path);
QString MciCloseCapture(const QString& path);
QString MciCloseAll();

// Length in frames; leaves the device in "frames". -1 when it fails.
int32_t MciLengthFrames(const QString& alias);
// Length in milliseconds; leaves the device in "frames". -1 when it fails.
int32_t MciLengthMs(const QString& alias);
// Position in the device's time format; -1 when it fails.
int32_t MciPosition(const QString& alias);
// Frames per second: -1 when a length cannot be read; empty for a length of
// 0 milliseconds (a division error, which the caller traps).
std::optional<int32_t> MciFrameRate(const QString& alias);

// The number a status reply starts with (the longest leading decimal number,
// 0 when there is none), rounded half to even; -1 when it does not fit.
int32_t StatusNumber(const QString& reply);

}  // namespace zl::mci
