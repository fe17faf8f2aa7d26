/*
 * Shows a row of cells, one per part group, each with a miniature of the group's picture, and
 * tells the card view which group was clicked. Add builds the cells, Select moves the single
 * selection sprite to the shown group's cell, and SetDone checks a finished cell off and stops its
 * clicks. The miniatures are snapshots, so RefreshTextures takes them anew from the source sprites
 * the cells hold on to.
 */
#include "clues/redcardchoosesystem.h"

#include <utility>
#include <vector>

#include "base/resourcemanager.h"
#include "base/texttexture.h"
#include "base/texturerefreshtask.h"
#include "core/math/vec3.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

namespace {

void PlaceChooserSprite(TSprite& sprite, float x, float y) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
}

// Without a resource manager the result is a null texture, and the sprites are made without a
// picture.
boost::shared_ptr<TTexture> ChooserTexture(char const* name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    return resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
}

// The cells' x positions in the row, by their number.
std::vector<float> ChooserCellColumns(size_t count) {
    switch (count) {
        case 0:
            return {};
        case 1:
            return {71.0f};
        case 2:
            return {52.0f, 91.0f};
        case 3:
            return {30.0f, 72.0f, 114.0f};
        case 4:
            return {13.0f, 52.0f, 91.0f, 130.0f};
        default:
            break;
    }
    // More groups than the row has places: spread over the four-cell row's span, so that
    // every cell shows and takes clicks.
    std::vector<float> columns;
    // Here count is at least 5, so the divisor is not zero. Five cells stand 29.25 apart, at 13,
    // 42.25, 71.5, 100.75 and 130; from six on the click areas overlap and the earlier cell takes
    // the click.
    for (size_t i = 0; i < count; ++i)
        columns.push_back(13.0f + 117.0f * static_cast<float>(i) / static_cast<float>(count - 1));
    return columns;
}

}  // namespace

TRedCardChooseSystem::TRedCardChooseSystem()
    : mSprite(TSprite::Create(0)),
      mCheckTexture(ChooserTexture("gui.cluesystem.red_card_check.png")),
      mCellTexture(ChooserTexture("gui.cluesystem.red_card_cell_0.png")),
      mSelection(TSprite::Create(-1, ChooserTexture("gui.cluesystem.red_card_cell_1.png"))),
      mRefreshTask(new TTextureRefreshTask(this)) {
    PlaceChooserSprite(*mSprite, -69.0f, 186.0f);
    if (TPlatform* platform = TPlatform::GetInstance()) platform->AdoptTextureRefreshListener(mRefreshTask);
}

TRedCardChooseSystem::~TRedCardChooseSystem() {
    mCells.clear();
    // The platform must let go of the task before it is deleted, or it would keep a dangling
    // pointer.
    if (TPlatform* platform = TPlatform::GetInstance()) platform->OrphanTextureRefreshListener(mRefreshTask);
    delete mRefreshTask;
}

void TRedCardChooseSystem::Add(str name, boost::shared_ptr<TSprite> entry,
                               std::list<boost::shared_ptr<TSprite>> parts) {
    auto cell = std::make_unique<TRedCardChooseSystem_component>();
    cell->mName = name;
    boost::shared_ptr<TTexture> miniature;
    if (entry) miniature = GetSpriteSnapshot(entry, kMiniatureScale);
    cell->mSprite = TSprite::Create(0, miniature);
    cell->mFrameSprite = TSprite::Create(-1, mCellTexture);
    cell->mCheckSprite = TSprite::Create(0, mCheckTexture);
    cell->mCheckSprite->SetVisible(false);
    cell->mSprite->AddChild(cell->mFrameSprite);
    cell->mSprite->AddChild(cell->mCheckSprite);
    cell->mSourceSprite = entry;
    cell->mPartSprites = std::move(parts);
    // Kept because the cell itself is moved into the list on the next line.
    boost::shared_ptr<TSprite> const sprite = cell->mSprite;
    mCells.push_back(std::move(cell));
    // Every cell is placed again, since the columns depend on the count: a lone cell at 71 moves
    // to 52 when a second arrives at 91.
    SetPoses();
    mSprite->AddChild(sprite);
}

void TRedCardChooseSystem::SetPoses() {
    std::vector<float> const columns = ChooserCellColumns(mCells.size());
    size_t index = 0;
    for (auto const& cell : mCells) {
        float const x = columns[index++];
        PlaceChooserSprite(*cell->mSprite, x, 20.0f);
        int const left = static_cast<int>(x);
        // In the chooser's own coordinates, as OnMouseDown tests it: a cell at x = 52 takes clicks
        // from 39 to 65.
        cell->mRect = TRect(left - 13, 0, left + 13, 40);
    }
}

bool TRedCardChooseSystem::OnMouseDown(TPoint const& point, str& name) {
    TVec3 const& origin = mSprite->mDrawSpec.mMatrix[2];
    TPoint const local(static_cast<int>(point.x - origin.x), static_cast<int>(point.y - origin.y));
    for (auto const& cell : mCells) {
        if (cell->mClickable && cell->mRect.Contains(local)) {
            name = cell->mName;
            return true;
        }
    }
    return false;
}

void TRedCardChooseSystem::Select(str name) {
    TRedCardChooseSystem_component* chosen = nullptr;
    for (auto const& cell : mCells) {
        if (!chosen && cell->mName == name) chosen = cell.get();
    }
    // An unknown name leaves the present selection alone.
    if (!chosen) return;
    chosen->mSprite->AddChild(mSelection);
    // The chosen cell shows the selection sprite in place of its plain frame.
    for (auto const& cell : mCells) cell->mFrameSprite->SetVisible(cell.get() != chosen);
}

void TRedCardChooseSystem::SetDone(str name) {
    for (auto const& cell : mCells) {
        if (cell->mName != name) continue;
        cell->mCheckSprite->SetVisible(true);
        cell->mFrameSprite->SetVisible(true);
        cell->mClickable = false;
        // When another group has taken the slot, Select has already moved the mark there and it
        // stays; it is removed only if it still hangs on this cell.
        if (mSelection->mParent == cell->mSprite.get()) cell->mSprite->RemoveChild(mSelection);
        return;
    }
}

void TRedCardChooseSystem::RefreshTextures() {
    for (auto const& cell : mCells) {
        TSprite* const entry = cell->mSourceSprite.get();
        if (!entry) continue;
        // The entry may be queued or fading and some parts already found, so everything is made
        // fully visible for the snapshot and then put back. Otherwise the miniature would lack
        // what is hidden at that moment.
        bool const entryVisible = entry->mVisible;
        float const entryAlpha = entry->mDrawSpec.mAlpha;
        entry->SetVisible(true);
        entry->mDrawSpec.mAlpha = 1.0f;
        std::vector<std::pair<bool, float>> partStates;
        for (auto const& part : cell->mPartSprites) {
            partStates.emplace_back(part->mVisible, part->mDrawSpec.mAlpha);
            part->SetVisible(true);
            part->mDrawSpec.mAlpha = 1.0f;
        }
        cell->mSprite->SetTexture(GetSpriteSnapshot(cell->mSourceSprite, kMiniatureScale));
        size_t index = 0;
        // Walks the parts in the order they were saved, so index pairs each with its own state.
        for (auto const& part : cell->mPartSprites) {
            part->mDrawSpec.mAlpha = partStates[index].second;
            part->SetVisible(partStates[index].first);
            ++index;
        }
        entry->mDrawSpec.mAlpha = entryAlpha;
        entry->SetVisible(entryVisible);
    }
}
