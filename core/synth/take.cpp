/*
 * Helpers behind the take's cell lists and compose key state: the text of a cell, bounds-checked
 * writes and removals, and the tick lengths read from the speed box.
 */
#include "core/synth/take.h"

#include <algorithm>

#include "core/base/vb_math.h"

namespace zl::takes {

QString CellText(const Cell& cell) { return cell ? QString::number(*cell) : QString(); }

void CellList::Set(int64_t i, const Cell& cell) {
    // A write outside the list is dropped; the list never grows here.
    if (i >= 0 && i < Count()) cells_[static_cast<std::size_t>(i)] = cell;
}

void CellList::RemoveRange(int64_t from, int64_t to) {
    from = std::max<int64_t>(from, 0);
    // On 5 entries, RemoveRange(-3, 1) removes positions 0 and 1; a `from` past the end or an
    // empty list makes from > to, and nothing happens.
    to = std::min<int64_t>(to, Count() - 1);
    if (from > to) return;
    cells_.erase(cells_.begin() + from, cells_.begin() + to + 1);
}

QStringList CellList::Texts() const {
    QStringList out;
    out.reserve(static_cast<qsizetype>(cells_.size()));
    for (const Cell& c : cells_) out.push_back(CellText(c));
    return out;
}

void ComposeKeyState::KeyDown(const QString& ch) {
    KeyDownFlag = -1;
    CurrentKeyChar = ch;
}

void ComposeKeyState::NoteSounded(int k) { Text7 = QString::number(PitchRowOfKey(k)); }

void ComposeKeyState::KeyUp() {
    KeyDownFlag = 0;
    CurrentKeyChar = QStringLiteral("-1");
}

float ComposeTickSeconds(const QString& text2) {
    return static_cast<float>(Num(text2) * 0.001);
}

float ReplayTickSeconds(const QString& text2) {
    // A speed text of "10" gives 0.012 s per replay tick and 0.010 s per compose tick.
    return static_cast<float>(Num(text2) * 1.2 * 0.001);
}

}  // namespace zl::takes
