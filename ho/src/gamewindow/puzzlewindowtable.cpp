#include "gamewindow/puzzlewindowtable.h"

#include <map>
#include <utility>

#include "puzzles/frame/puzzlestandin.h"

namespace {

// The puzzles that have a class of their own, by name.
std::map<str, TPuzzleCreator>& PuzzleWindowCreators() {
    static std::map<str, TPuzzleCreator> creators = {};
    return creators;
}

}  // namespace

TPuzzleCreator TPuzzleWindowTable::StandIn() {
    TPuzzleCreator creator;
    creator.create = [](TPuzzleInputs const& in) -> TWindow* { return new TPuzzleStandIn(in.name); };
    creator.start = [](TWindow* window, TPuzzleInputs const&) {
        if (auto* standIn = TWindow::GetCast<TPuzzleStandIn>(window)) standIn->CInit();
    };
    return creator;
}

TPuzzleCreator TPuzzleWindowTable::Get(str const& name) {
    std::map<str, TPuzzleCreator> const& creators = PuzzleWindowCreators();
    auto const found = creators.find(name);
    if (found != creators.end() && found->second.create) return found->second;
    return StandIn();
}

TPuzzleCreator TPuzzleWindowTable::Set(str const& name, TPuzzleCreator creator) {
    TPuzzleCreator& slot = PuzzleWindowCreators()[name];
    return std::exchange(slot, std::move(creator));
}
