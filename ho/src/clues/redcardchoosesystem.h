// The row of cells under the slot of a part-picture card, one per part group: each shows a
// miniature of its group's picture; a click on a cell names the group to show; the group on
// show has a highlighted frame and a finished group a check mark and takes no clicks. Owned by
// the card view, whose sprite carries the row's sprite and which passes clicks on.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <memory>

#include "base/texturerefreshlistenerinterface.h"
#include "clues/redcardchoosesystem_component.h"
#include "core/base/str.h"
#include "core/math/point.h"

class TSprite;
class TTexture;
class TTextureRefreshTask;

class TRedCardChooseSystem : public TTextureRefreshListenerInterface {
public:
    // The miniatures' scale.
    static constexpr float kMiniatureScale = 0.16129033f;

    TRedCardChooseSystem();
    ~TRedCardChooseSystem() override;
    TRedCardChooseSystem(TRedCardChooseSystem const&) = delete;
    TRedCardChooseSystem& operator=(TRedCardChooseSystem const&) = delete;

    // A cell for the group, its miniature made from the entry's sprite; the row is placed again.
    void Add(str name, boost::shared_ptr<TSprite> entry, std::list<boost::shared_ptr<TSprite>> parts);
    // One to four cells keep fixed places; more share the four-cell row's span evenly.
    void SetPoses();
    // The point is relative to the card view. True with the group's name written when a
    // clickable cell holds it; the first such cell wins.
    bool OnMouseDown(TPoint const& point, str& name);
    // Highlights the named cell; every other cell shows its plain frame.
    void Select(str name);
    // The named group is finished: check mark, plain frame, no more clicks.
    void SetDone(str name);
    // Every miniature made again from the whole group, whatever has faded on the card.
    void RefreshTextures() override;

    boost::shared_ptr<TSprite> GetSprite() const { return mSprite; }
    boost::shared_ptr<TSprite> GetSelectionSprite() const { return mSelection; }
    std::list<std::unique_ptr<TRedCardChooseSystem_component>> const& GetCells() const { return mCells; }

private:
    boost::shared_ptr<TSprite> mSprite;
    std::list<std::unique_ptr<TRedCardChooseSystem_component>> mCells;
    boost::shared_ptr<TTexture> mCheckTexture;
    boost::shared_ptr<TTexture> mCellTexture;
    boost::shared_ptr<TSprite> mSelection;
    TTextureRefreshTask* mRefreshTask;  // owned; adopted by the platform's refresh list
};
