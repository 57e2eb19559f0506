// The "|"-separated filter texts of the file dialogs.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/base/file_dialog_filter.h"

namespace zl {
namespace {

// Display text and pattern alternate. A trailing "|" adds no empty pair, and a text without a
// pattern yields nothing.
TEST(FileDialogFilter, PairsOfDisplayTextAndPattern) {
    EXPECT_EQ(ParseDialogFilter("Midi(*.mid)|*.mid|score(*.sng)|*.sng"),
              (std::vector<DialogFilter>{{"Midi(*.mid)", "*.mid"}, {"score(*.sng)", "*.sng"}}));
    EXPECT_EQ(ParseDialogFilter("Score Files (*.sng) |*.sng|"),
              (std::vector<DialogFilter>{{"Score Files (*.sng) ", "*.sng"}}));
    EXPECT_TRUE(ParseDialogFilter("").empty());
    EXPECT_TRUE(ParseDialogFilter("lonely").empty());  // a display text without pattern
}

// The NUL-separated form ends with exactly one NUL, even when the input had a trailing "|".
TEST(FileDialogFilter, NulSeparatedListGetsOneFinalSeparator) {
    const QString nul(QChar(0));
    EXPECT_EQ(NulSeparatedFilter("SNG(*.sng)|*.sng"), "SNG(*.sng)" + nul + "*.sng" + nul);
    EXPECT_EQ(NulSeparatedFilter("Score Files (*.sng) |*.sng|"), "Score Files (*.sng) " + nul + "*.sng" + nul);
}

// Letters become bracketed case pairs and digits stay as they are, so the wildcard matches any
// case but still has to match the whole name.
TEST(FileDialogFilter, PatternsMatchWithoutRegardToCase) {
    EXPECT_EQ(CaseInsensitivePattern("*.sng"), "*.[sS][nN][gG]");
    EXPECT_EQ(CaseInsensitivePattern("*.mp3"), "*.[mM][pP]3");
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(CaseInsensitivePattern("*.sng")));
    for (const char* name : {"song.sng", "Song.SNG", "tune.Sng"}) EXPECT_TRUE(re.match(name).hasMatch()) << name;
    for (const char* name : {"song.sn", "song.sng.bak", "song.mid"}) EXPECT_FALSE(re.match(name).hasMatch()) << name;
}

// Patterns separated by ";" are joined with spaces, and an empty pattern becomes "*". Indexes
// count from 1, with 0 meaning no match.
TEST(FileDialogFilter, NameFiltersCarryTheDisplayTextAndEveryPattern) {
    const QStringList names = DialogNameFilters(ParseDialogFilter("Audio|*.wav;*.mp3|score(*.sng)|*.sng|All||"));
    EXPECT_EQ(names, (QStringList{"Audio (*.[wW][aA][vV] *.[mM][pP]3)", "score(*.sng) (*.[sS][nN][gG])", "All (*)"}));
    EXPECT_EQ(FilterIndexOf(names, names[1]), 2);
    // Matching by the display text alone also finds the filter.
    EXPECT_EQ(FilterIndexOf(names, "score(*.sng)"), 2);  // as a dialog hiding the details reports it
    EXPECT_EQ(FilterIndexOf(names, "Audio"), 1);
    EXPECT_EQ(FilterIndexOf(names, "other"), 0);
}

}  // namespace
}  // namespace zl
