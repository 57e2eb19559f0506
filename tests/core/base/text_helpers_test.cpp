// Text and path helpers: NUL trimming, extension change, file-name part.
#include "core/base/text_helpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zl {
namespace {

QString withNul(const char* before, const char* after) {
    return QString::fromLatin1(before) + QChar(u'\0') + QString::fromLatin1(after);
}

TEST(TrimAtNull, CutsAtTheFirstNulAndFailsWithoutOne) {
    struct Case { QString in; std::optional<QString> out; };
    const std::vector<Case> cases{
        {withNul("song.sng", ""), QString("song.sng")},
        {withNul("", "rest"), QString("")},                        // begins with NUL
        {withNul("a", "b") + QChar(u'\0'), QString("a")},          // the first NUL counts
        {QString("no terminator"), std::nullopt},                  // error 5
        {QString(), std::nullopt},                                 // the empty text too
    };
    for (const auto& c : cases) EXPECT_EQ(TrimAtNull(c.in), c.out) << c.in.toStdString();
}

TEST(ChangeExtension, ReplacesAfterTheLastDotOfTheWholePath) {
    struct Case { const char* path; const char* ext; const char* out; };
    const std::vector<Case> cases{
        {"/home/u/Songs/1234.wav", "mp3", "/home/u/Songs/1234.mp3"},
        {"/a.b/file", "mp3", "/a.mp3"},      // the dot of the folder name counts
        {"song", "wav", "wav"},              // no dot: the extension alone
        {"name.", "mid", "name.mid"},
        {"x.tar.gz", "zip", "x.tar.zip"},
        {"", "wav", "wav"},
        {"Take.WAV", "mp3", "Take.mp3"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChangeExtension(c.path, c.ext), QString(c.out)) << c.path;
}

TEST(SplitFileName, GivesTheTextAfterTheLastSlash) {
    struct Case { const char* path; const char* out; };
    const std::vector<Case> cases{
        {"/home/u/Songs/Song.SNG", "Song.SNG"},   // the name keeps its case
        {"/home/u/dir/", "/home/u/dir/"},         // ends in a separator: whole
        {"bare.sng", "bare.sng"},                  // no separator: whole
        {"", ""},
        {"/", "/"},
        {"/top", "top"},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitFileName(c.path), QString(c.out)) << c.path;
}

TEST(Extensions, CompareWithoutRegardToCase) {
    EXPECT_TRUE(HasExtension("/x/Tune.SNG", ".sng"));
    EXPECT_FALSE(HasExtension("/x/Tune.sng.bak", ".sng"));
    EXPECT_EQ(AppendExtensionIfMissing("/x/Tune.MID", ".mid"), QString("/x/Tune.MID"));
    EXPECT_EQ(AppendExtensionIfMissing("/x/Tune", ".mid"), QString("/x/Tune.mid"));
    EXPECT_EQ(AppendExtensionIfMissing("/x/Tune.sng", ".mid"), QString("/x/Tune.sng.mid"));
}

}  // namespace
}  // namespace zl
