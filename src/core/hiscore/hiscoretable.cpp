/*
 * Puts a new score into a sorted table by copying the rows around it, then numbers the ranks
 * afresh.
 */
#include "core/hiscore/hiscoretable.h"

#include <cstddef>

void TQzHiscoreTable::Insert(TQzHiscoreRow const& row) {
    size_t limit = mRows.size() + 1;
    if (limit > static_cast<size_t>(kMaxRows)) limit = kMaxRows;
    std::vector<TQzHiscoreRow> rows;
    rows.reserve(limit);
    size_t i = 0;
    while (i < mRows.size() && rows.size() < limit && mRows[i].mScore >= row.mScore)
        rows.push_back(mRows[i++]);
    // When 500 rows score at least as high, there is no room left and the new row is dropped.
    if (rows.size() < limit) rows.push_back(row);
    while (i < mRows.size() && rows.size() < limit) rows.push_back(mRows[i++]);
    mRows.swap(rows);
    Rerank();
}

void TQzHiscoreTable::Rerank() {
    for (size_t i = 0; i < mRows.size(); ++i) {
        // Scores of 90, 80, 80, 70 get ranks 1, 2, 2, 4.
        if (i > 0 && mRows[i].mScore == mRows[i - 1].mScore)
            mRows[i].mRank = mRows[i - 1].mRank;
        else
            mRows[i].mRank = static_cast<int>(i) + 1;
    }
}
