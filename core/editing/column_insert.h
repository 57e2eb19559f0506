#pragma once
// Opening empty columns at the insertion position, free of windows: the
// Editing toolbar's insert command and paste-insert use it.
#include <cstdint>

#include "core/editing/column_cells.h"

namespace zl::columns {

// Opens `count` columns at InsertPosition p in the edited tracks: every
// column from SongLength down to p + count takes the cell `count` columns to
// its left (the song's last `count` columns are lost in those tracks), the
// opened columns p..p + count - 1 get the reset values, and column
// p + count gets the onset repair in every shown track, so a note that was
// held across p restarts after the opened columns. Columns past the song's
// end are neither read nor written. A count of 0 only splits a note held
// across p; a negative count (or a negative position) changes nothing.
void InsertColumns(ColumnEdit& e, int64_t count);

}  // namespace zl::columns
