/*
 * Keeps what is needed to open a puzzle under its name, in three maps that Add fills together. The
 * calls go in order: ReadInputs collects the chapter's states, MayOpen judges them, and Get hands
 * out the creator that makes and starts the window.
 */
#include "puzzles/frame/puzzleregistry.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "puzzles/frame/puzzlewindow.h"
#include "scene/chapter.h"

str TPuzzleStateReader::Text(char const* name, char const* unset) const {
    return mRoom.GetGlobalState(name, unset);
}

bool TPuzzleStateReader::Is(char const* name, char const* value) const {
    return Text(name) == str(value);
}

int TPuzzleStateReader::Number(char const* name) const {
    // An unset state, or text that doesn't begin with a number, gives 0.
    return std::atoi(Text(name).c_str());
}

float TPuzzleStateReader::Real(char const* name, char const* unset) const {
    return static_cast<float>(std::atof(Text(name, unset).c_str()));
}

std::vector<int> TPuzzleStateReader::Pieces(char const* prefix, int count) const {
    std::vector<int> pieces;
    for (int n = 1; n <= count; ++n) {
        char name[96];
        // A name over 95 characters would be cut short and read a different state.
        std::snprintf(name, sizeof name, "%s%d.state", prefix, n);
        pieces.push_back(Number(name));
    }
    return pieces;
}

void TPuzzleRegistry::Add(str const& name, TInputReader read, TPuzzleCreator creator, TOpenCheck mayOpen) {
    mReaders[name] = std::move(read);
    mOpenChecks[name] = std::move(mayOpen);
    // Filled in before the creator is stored, so one got by a known name has a start function; a
    // window of another class is left alone by it.
    if (!creator.start) {
        creator.start = [](TWindow* window, TPuzzleInputs const&) {
            if (auto* puzzle = TWindow::GetCast<TPuzzleWindow>(window)) puzzle->CInit();
        };
    }
    mCreators[name] = std::move(creator);
}

bool TPuzzleRegistry::ReadInputs(str const& name, chapter& room, TPuzzleInputs& in) const {
    auto const found = mReaders.find(name);
    if (found == mReaders.end()) return false;
    in.name = name;
    in.room = &room;
    // An empty reader is allowed: the inputs then carry just the name and the room.
    if (found->second) found->second(TPuzzleStateReader(room), in);
    return true;
}

bool TPuzzleRegistry::MayOpen(str const& name, TPuzzleInputs const& in, TGui& hud) const {
    auto const found = mOpenChecks.find(name);
    return found == mOpenChecks.end() || !found->second || found->second(in, hud);
}

TPuzzleCreator TPuzzleRegistry::Get(str const& name) const {
    auto const found = mCreators.find(name);
    return found != mCreators.end() ? found->second : TPuzzleCreator();
}
