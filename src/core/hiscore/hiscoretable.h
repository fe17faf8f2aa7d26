// The records of the local hiscore store: ranked score tables per game mode, medal lists per
// player and the account data an older file may remember for a player.
#pragma once

#include <vector>

#include "core/base/str.h"

struct TQzHiscoreRow {
    int mRank = 0;
    int mScore = 0;
    str mName;
    str mGameData;
    str mServerData;
    str mVersion;
    bool mInUse = false;  // true on every stored row; not written to the file
    bool mSubmitted = false;
    str mGUID;
};

class TQzHiscoreTable {
public:
    static constexpr int kMaxRows = 500;

    str mName;                         // the game mode
    std::vector<TQzHiscoreRow> mRows;  // highest score first

    int GetRowCount() const { return static_cast<int>(mRows.size()); }
    // Inserts a row below every row of a greater or equal score, keeps at most kMaxRows rows
    // (the lowest drops off) and ranks the table again.
    void Insert(TQzHiscoreRow const& row);
    // Equal scores share a rank; the next different score ranks by its position.
    void Rerank();
};

struct TQzMedal {
    str mName;
    str mType;  // "game" or "type"
    str mMode;
    str mGameData;
    bool mSubmitted = false;
};

struct TQzMedalsTable {
    std::vector<TQzMedal> mMedals;  // in the order earned or read
};

// Account data of an online service remembered by an older file. It is carried through
// every save unchanged and never logged or shown.
struct TQzHiscoreUserInfo {
    str mPlayer;
    str mName;
    str mPass;
};
