#pragma once
// The outcome of an action that can fail and passes its failure on to the
// caller (deleting or writing a file, a dialog record that cannot be filled).
//
// Error style of the whole program: nothing throws across a handler. A
// function that yields a value or nothing returns std::optional (the error
// number it stands for is documented at the function); a function that only
// acts returns a VbError, whose number is 0 on success. Callers that "skip a
// failing statement" simply ignore it; callers that trap errors look at it.
#include <QString>

namespace zl {

// Error numbers the callers compare with.
inline constexpr int kVbInvalidArgument = 5;   // "Invalid procedure call or argument"
inline constexpr int kVbBadFileName = 52;      // "Bad file name or number"
inline constexpr int kVbFileNotFound = 53;     // "File not found"
inline constexpr int kVbFileExists = 58;       // "File already exists"
inline constexpr int kVbPermissionDenied = 70; // "Permission denied"
inline constexpr int kVbPathFileAccess = 75;   // "Path/File access error"
inline constexpr int kVbPathNotFound = 76;     // "Path not found"

struct VbError {
    int number = 0;         // 0: the action succeeded
    QString description;    // the text for the number, with the system's detail
    QString source;         // the procedure that raised it, where the callers care

    bool failed() const { return number != 0; }
    explicit operator bool() const { return failed(); }
};

}  // namespace zl
