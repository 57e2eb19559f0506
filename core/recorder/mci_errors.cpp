/*
 * Maps every interpreter error code to the one sentence a user is shown, through one switch with a
 * case for each MciError value from kErrUnrecognizedCommand to kErrInputUnavailable;
 * GetErrorString in the interpreter reads it, and the recorder puts the sentence into its status
 * line and log unchanged.
 */
#include "core/recorder/mci_errors.h"

namespace zl::mci {

QString ErrorText(int code) {
    switch (code) {
        case kErrUnrecognizedCommand: return QStringLiteral("The multimedia command is not known.");
        case kErrUnrecognizedKeyword: return QStringLiteral("The command holds a word the device does not understand.");
        case kErrMissingParameter: return QStringLiteral("The command is missing a value.");
        case kErrBadNumber: return QStringLiteral("A value in the command is not a whole number.");
        case kErrUnterminatedQuote: return QStringLiteral("A quoted name in the command is not closed.");
        case kErrBadCharacter: return QStringLiteral("The command holds a line break or a NUL character.");
        case kErrNoSuchAlias: return QStringLiteral("No device is open under that name.");
        case kErrAliasInUse: return QStringLiteral("A device is already open under that name.");
        case kErrUnknownDeviceType: return QStringLiteral("That kind of device is not available.");
        case kErrFileNotFound: return QStringLiteral("The file cannot be found or read.");
        case kErrUnsupportedFile: return QStringLiteral("The file is not in a format the device can play.");
        case kErrBadFileName:
            return QStringLiteral("The file name holds a line break or a NUL character.");
        case kErrOutOfRange: return QStringLiteral("The position lies outside the file.");
        case kErrUnsupportedFunction: return QStringLiteral("The device cannot carry out this command.");
        case kErrNoAudioOutput: return QStringLiteral("The audio output cannot be started.");
        case kErrNotReady: return QStringLiteral("The device has no file open.");
        case kErrBadFormat: return QStringLiteral("The recording format is not one the device can record.");
        case kErrCannotWrite: return QStringLiteral("The recording cannot be written to that file.");
        case kErrInputUnavailable: return QStringLiteral("The recording input cannot be started.");
        // 0 and any value outside the enum land here, and GetErrorString turns this empty text
        // into false, so every code added to the enum needs its own case here to be reported as
        // known.
        default: return QString();
    }
}

}  // namespace zl::mci
