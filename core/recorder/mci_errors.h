#pragma once
// The error codes of the multimedia command interpreter and their texts.
//
// The codes are the interpreter's own (0 is success, every error lies above
// kMciErrBase); callers never compare them with numbers of their own, they
// show the text. The texts are short sentences a user can act on: the
// recorder puts them into its status line and its log as they are, so none
// may be longer than the 127 characters an answer buffer of 128 holds.
#include <QString>

namespace zl::mci {

inline constexpr int kMciOk = 0;
inline constexpr int kMciErrBase = 256;

enum MciError : int {
    kErrUnrecognizedCommand = kMciErrBase + 1,
    kErrUnrecognizedKeyword,
    kErrMissingParameter,
    kErrBadNumber,
    kErrUnterminatedQuote,
    kErrBadCharacter,
    kErrNoSuchAlias,
    kErrAliasInUse,
    kErrUnknownDeviceType,
    kErrFileNotFound,
    kErrUnsupportedFile,
    kErrBadFileName,
    kErrOutOfRange,
    kErrUnsupportedFunction,
    kErrNoAudioOutput,
    kErrNotReady,
    kErrBadFormat,
    kErrCannotWrite,
    kErrInputUnavailable,
    kErrLast = kErrInputUnavailable,
};

// The text of a code; empty for 0 and for a code that is not one of ours.
QString ErrorText(int code);

}  // namespace zl::mci
