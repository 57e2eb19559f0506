#pragma once
// The command texts of the multimedia command layer, parsed.
//
// Grammar (keywords without regard to case, words separated by blanks or
// tabs; a word may be double-quoted and then holds blanks, its quotes are
// not part of it, and a doubled quote inside it stands for one quote):
//
//   open <element>|new type <type> [alias <alias>] [parent <n>] [style <n>]
//   play <alias> [from <n>] [to <n>]
//   pause|resume|stop|record|delete <alias>
//   close <alias>|all
//   save <alias> <file>
//   set <alias> time format frames|ms|milliseconds
//   set <alias> <keyword> <value> [<keyword> <value> ...]
//   status <alias> <item words>
//   capability <alias> <item words>
//
// A text holding CR, LF or NUL is refused as a whole, and so is a quoted word
// that is not closed or runs straight into another word: what a command does
// is fixed by its words, and a file name can never add one.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/recorder/mci_device.h"

namespace zl::mci {

struct Word {
    QString text;
    bool quoted = false;
};

// The words of a command text, or an error code.
int SplitWords(const QString& command, std::vector<Word>& words);

enum class Verb { Open, Play, Pause, Resume, Stop, Close, CloseAll, Record, Save, Delete, Set, Status, Capability };

struct Command {
    Verb verb = Verb::Open;
    QString alias;                   // every verb but Open and CloseAll
    OpenRequest open;                // Open
    std::optional<int64_t> from, to; // Play
    QString file;                    // Save
    std::vector<SetItem> items;      // Set
    QString item;                    // Status, Capability: lower case, single blanks
};

// Parses a whole command text: 0 and the command, or an error code.
int ParseCommand(const QString& text, Command& command);

}  // namespace zl::mci
