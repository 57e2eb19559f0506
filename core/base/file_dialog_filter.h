#pragma once
// The filter texts of the file dialogs: display text and pattern alternate,
// separated by "|" ("Midi(*.mid)|*.mid|score(*.sng)|*.sng"). This file turns
// them into what a dialog needs, without any widget:
//
//   ParseDialogFilter       the (display, pattern) pairs
//   NulSeparatedFilter      the NUL-separated form (a final "|" added
//                           when missing, then every "|" a NUL)
//   DialogNameFilters       the name filters our dialog shows; the patterns
//                           match without regard to case, so "Song.SNG" is
//                           listed under "*.sng"
//   FilterIndexOf           which pair (1-based) a shown name filter is
#include <QString>
#include <QStringList>
#include <vector>

namespace zl {

struct DialogFilter {
    QString display;
    QString pattern;  // one or more patterns separated by ";"
    bool operator==(const DialogFilter&) const = default;
};

std::vector<DialogFilter> ParseDialogFilter(const QString& filter);
QString NulSeparatedFilter(const QString& filter);

// "*.sng" -> "*.[sS][nN][gG]"; wildcards and other characters kept.
QString CaseInsensitivePattern(const QString& pattern);
// One name filter per pair: the display text followed by its patterns in
// parentheses, ready for a dialog that hides the parenthesised details.
QStringList DialogNameFilters(const std::vector<DialogFilter>& filters);
// 1-based position of `shown` in `nameFilters`, given whole or as its display
// text alone; 0 when it is not there.
int FilterIndexOf(const QStringList& nameFilters, const QString& shown);

}  // namespace zl
