// The game's window types, registered by Main in table order so that dialog scripts can make
// them by name.
#pragma once

#include <vector>

class TWindowManager;

class TWindowTypeTable {
public:
    struct TRow {
        char const* name;
        int (*classId)();
    };

    // The rows in registration order.
    static std::vector<TRow> const& Rows();
    // Registers every row with the window manager, in order.
    static void Register(TWindowManager* windows);
};
