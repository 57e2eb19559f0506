/*
 * Turns a "|"-separated filter text into display and pattern pairs, into a NUL-separated text, and
 * into name filters for a dialog. ParseDialogFilter and NulSeparatedFilter both first add a final
 * "|" when it is missing. DialogNameFilters builds each entry as the display text, then its
 * case-free patterns in parentheses. FilterIndexOf then finds an entry again from that whole text
 * or from the display text alone.
 */
#include "core/base/file_dialog_filter.h"

namespace zl {
namespace {

QString withFinalSeparator(const QString& filter) {
    return filter.endsWith(QLatin1Char('|')) ? filter : filter + QLatin1Char('|');
}

}  // namespace

std::vector<DialogFilter> ParseDialogFilter(const QString& filter) {
    std::vector<DialogFilter> out;
    if (filter.isEmpty()) return out;
    QStringList parts = withFinalSeparator(filter).split(QLatin1Char('|'));
    parts.removeLast();  // the text after the final separator
    // A display text left without a pattern is dropped: "A|*.a|B" becomes "A", "*.a", "B" and
    // gives one pair.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], parts[i + 1]});
    return out;
}

QString NulSeparatedFilter(const QString& filter) {
    QString out = withFinalSeparator(filter);
    out.replace(QLatin1Char('|'), QChar(0));
    return out;
}

QString CaseInsensitivePattern(const QString& pattern) {
    QString out;
    for (const QChar c : pattern) {
        const QChar lower = c.toLower(), upper = c.toUpper();
        // Characters without case, such as "*", "." and digits, have equal lower and upper forms
        // and are kept as they are.
        if (lower != upper)
            out += QLatin1Char('[') + lower + upper + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QStringList DialogNameFilters(const std::vector<DialogFilter>& filters) {
    QStringList out;
    for (const DialogFilter& f : filters) {
        QStringList patterns;
        for (const QString& p : f.pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = p.trimmed();
            if (!trimmed.isEmpty()) patterns << CaseInsensitivePattern(trimmed);
        }
        // A pair whose pattern is empty or holds only ";" and spaces lists every file.
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        out << f.display.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

int FilterIndexOf(const QStringList& nameFilters, const QString& shown) {
    // A dialog that hides the pattern details reports the display text alone.
    for (qsizetype i = 0; i < nameFilters.size(); ++i) {
        const QString& f = nameFilters[i];
        // The last " (" is taken, so a display text that itself holds " (" still matches.
        const qsizetype details = f.lastIndexOf(QStringLiteral(" ("));
        if (f == shown || (details >= 0 && f.left(details).trimmed() == shown.trimmed())) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace zl
