/*
 * Builds a score file from a take's score cells and writes it. SaveTake stops early on a take that
 * is too short, converts the take in place with ConvertTake, then hands over to SaveSynthScore.
 * SaveSynthScore works out the tempo, gets the bytes from SynthScoreBytes and writes them. Only
 * after a successful write does it change the caller's tempo and clear the lists, so a failed save
 * leaves everything as it was.
 */
#include "core/synth/synth_score_file.h"

#include "core/base/message_box.h"
#include "core/base/text_helpers.h"
#include "core/base/vb_math.h"
#include "core/playback/score_file.h"
#include "core/playback/score_file_io.h"
#include "core/synth/take_conversion.h"

namespace zl::takes {
namespace {

// Track 0 plus twelve empty tracks; it is also the number of instrument values on the line after
// the tempo.
constexpr int kTracks = 13;
constexpr int kChordRows = 9;
constexpr int kEffectRows = 13;
// One value per effect section, in the order of kSectionWords[1] to [5]; each value fills every
// entry of that section's rows.
constexpr int kEffectValues[5] = {127, 0, 64, 0, 0};

// Every line ends in CR LF, the last one included.
void putLine(QByteArray& out, const QByteArray& line) {
    out += line;
    out += "\r\n";
}

// `value` `count` times joined by ",".
QByteArray repeatedLine(int64_t value, int64_t count) {
    // A count of zero or less gives an empty line, but putLine still writes its line ending, so an
    // empty take keeps the file's line layout; repeatedLine(24, 3) gives "24,24,24".
    if (count <= 0) return {};
    const QByteArray one = QByteArray::number(static_cast<qlonglong>(value));
    QByteArray line;
    line.reserve(static_cast<qsizetype>((one.size() + 1) * count));
    for (int64_t i = 0; i < count; ++i) {
        if (i > 0) line += ',';
        line += one;
    }
    return line;
}

// An empty first cell gives empty text, and a later empty one gives "0" through CellNum, so {60,
// empty, -1} becomes "60,0,-1".
QByteArray noteLine(const CellList& cells) {
    QByteArray line;
    for (int64_t i = 0; i < cells.Count(); ++i) {
        if (i > 0) line += ',';
        // The first cell goes out as it is; every other as its number.
        const Cell c = cells.At(i);
        line += i == 0 ? CellText(c).toLatin1() : QByteArray::number(static_cast<qlonglong>(CellNum(c)));
    }
    return line;
}

QByteArray tempoLine(int16_t tempo) {
    // Only a non-negative tempo gets the leading blank, so -5 gives "-5 ".
    return (tempo >= 0 ? QByteArray(" ") : QByteArray()) + QByteArray::number(tempo) + ' ';
}

}  // namespace

// The result starts as `current`, so a number that StoreInt16 does not store leaves the caller's
// tempo.
int16_t FileTempo(const QString& text8, int16_t current) {
    int16_t tempo = current;
    StoreInt16(tempo, Num(text8));
    return tempo;
}

// With K = 3, the chord rows have four zeros each and every effect row has three values.
QByteArray SynthScoreBytes(const CellList& cells, int16_t currentInstrument, int16_t tempo) {
    const int64_t k = cells.Count();
    QByteArray out;
    putLine(out, noteLine(cells));
    putLine(out, repeatedLine(currentInstrument, k));
    // Starts at 1 because track 0 is written above; each empty track takes two lines.
    for (int r = 1; r < kTracks; ++r) {
        putLine(out, "-1");
        putLine(out, QByteArray::number(currentInstrument));
    }
    putLine(out, tempoLine(tempo));
    putLine(out, repeatedLine(currentInstrument, kTracks));

    putLine(out, scorefile::kSectionWords[0]);
    // Built once and reused for all nine chord rows; it has one more entry than the cell lines.
    const QByteArray chordLine = repeatedLine(0, k + 1);
    for (int row = 0; row < kChordRows; ++row) putLine(out, chordLine);
    for (int s = 0; s < 5; ++s) {
        putLine(out, scorefile::kSectionWords[s + 1]);
        const QByteArray effectLine = repeatedLine(kEffectValues[s], k);
        for (int row = 0; row < kEffectRows; ++row) putLine(out, effectLine);
    }
    return out;
}

// No message once the take reaches the minimum count.
bool TellIfNothingToSave(const TakeLists& lists) {
    if (lists.TakeCount() >= kSmallestSavedTake) return false;
    ui::MessageBox(QString::fromLatin1(kNothingToSave), ui::kMbOkOnly);
    return true;
}

QString SynthSaveName(const QString& answer) {
    QString name = answer;
    // Blanks only, as the dialog's answer is trimmed; other white space is
    // part of the name.
    while (name.startsWith(QLatin1Char(' '))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    // Only one NUL is dropped, after the blanks are trimmed, so "abc \0" becomes "abc ".
    if (name.endsWith(QChar(0))) name.chop(1);
    if (name.isEmpty()) return {};
    return AppendExtensionIfMissing(name, QStringLiteral(".sng"));
}

bool SaveSynthScore(TakeLists& lists, const QString& path, const TakeExportSettings& settings, int16_t& tempo) {
    const int16_t fileTempo = FileTempo(settings.fileTempo, tempo);
    const QByteArray bytes = SynthScoreBytes(lists.List5, settings.currentInstrument, fileTempo);
    // A failed write returns before the tempo or any list is touched.
    if (!scorefile::SaveFileOrTell(path, bytes)) return false;
    tempo = fileTempo;
    lists.List1.Clear();
    lists.List3.Clear();
    lists.List4.Clear();
    lists.List5.Clear();
    return true;
}

bool SaveTake(TakeLists& lists, const QString& path, const TakeExportSettings& settings, int16_t& tempo) {
    // A short take returns before conversion, so List4 and List5 keep their old contents.
    if (TellIfNothingToSave(lists)) return false;
    ConvertTake(lists, settings.compression, settings.transpose);
    return SaveSynthScore(lists, path, settings, tempo);
}

}  // namespace zl::takes
