// "Comics": a full-screen window that plays a small comic described in XML. Each "Sprite" of
// the file is a picture placed by its top-left corner with a start alpha, and its "Move",
// "Alpha" and "Scale" steps change it by a fixed amount per animation tick (about 13 ms)
// between a start and an end time. A sprite that names a "parent_dead" holds its steps back
// while that sprite is still on screen (and not faded to -1), which chains the pictures of a
// strip. A click anywhere asks the dialog script to close the window; the comic has no end of
// its own.
//
// Made by name from a dialog (style key "comics" names the file) or driven as a game element
// (SendString, CInit, Start): only then does its end move the game flow on.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "base/gameelementinterface.h"
#include "base/gametime.h"
#include "core/base/str.h"
#include "core/math/color.h"
#include "core/window/window.h"

class TSprite;
class TTextGraphic;
class TXmlNode;

TWindow* TComicsDynamicCreate();

class TComics : public TWindow, public TGameElementInterface {
    VELMORA_IDENTITY_WITH_FACTORY(TComics, TWindow)

public:
    // The steps of one property, in file order: the change per tick, the value it stops at,
    // and the window of time it acts in (ms since the comic started; an end of 0 never ends).
    struct sSteps {
        std::vector<float> changes;
        std::vector<float> targets;
        std::vector<float> starts;
        std::vector<float> ends;
        size_t size() const { return changes.size(); }
    };

    // One picture of the comic.
    struct sLayer {
        str name;
        str parentName;  // the sprite this one waits for ("parent_dead"); empty: no wait
        boost::shared_ptr<TSprite> sprite;
        float alpha = 0.0f;
        sSteps alphaSteps;
        bool alphaExempt = false;
        float scale = 1.0f;
        sSteps scaleSteps;
        bool scaleExempt = false;
        float rotation = 0.0f;
        sSteps rotationSteps;  // no element of the file fills them
        bool rotationExempt = false;
        float y = 0.0f;
        float x = 0.0f;
        // Moves: x and y change together and share one list of times.
        std::vector<float> moveDx;
        std::vector<float> moveX2;
        std::vector<float> moveDy;
        std::vector<float> moveY2;
        std::vector<float> moveStarts;
        std::vector<float> moveEnds;
        bool moveExempt = false;  // a "Move" with a non-zero "no_parent"
        int layer = 0;
        bool offScreen = false;
    };

    static constexpr int kTickMs = kGameTickMs;

    TComics();
    ~TComics() override;

    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;

    void AddResGroup(ResGroup*) override {}
    void SendChapterData(tElement*) override {}
    void CInit() override;
    void Start() override;
    void SendString(str file) override { mComicFile = file; }
    void Suicide() override {}

    // Reads a comic file and adds its sprites after those read before. A file that cannot be
    // read adds nothing (the window stays black) and logs.
    void XML_load(str file);
    // Adds the sprites of a parsed comic document (the file is named by its log lines). Sprites
    // that wait for each other through "parent_dead" would wait forever: the one that closes
    // such a circle is logged and waits for nobody.
    void Parse(TXmlNode const& document, str const& file = str("(document)"));

    // The first layer of that name; null when none (an empty name finds nothing).
    sLayer* GetLayer(str const& name);
    std::list<sLayer> const& GetLayers() const { return mLayers; }
    float GetElapsed() const { return mElapsed; }
    str const& GetComicFile() const { return mComicFile; }
    bool IsGameElement() const { return mGameElement; }

private:
    void AddSprite(TXmlNode const& sprite);
    void BreakParentCycles(str const& file);
    static void GetSpriteParamsXML(TXmlNode const& sprite, sLayer* layer);
    void Sprite_Update(sLayer* layer);
    // One property of a layer through its steps; waits on the parent first.
    void Sprite_Update_layerupd(float* value, std::vector<float> const& targets,
                                std::vector<float> const& changes, std::vector<float>* starts,
                                std::vector<float>* ends, bool exempt, sLayer const& layer);
    static void SetSpriteParams(sLayer* layer);
    void BuildTextGraphic();
    void StartAnimation();
    uint32_t AnimationTime();

    std::list<sLayer> mLayers;
    boost::shared_ptr<TSprite> mRoot;
    uint32_t mLastTime = 0;
    float mElapsed = 0.0f;
    float mTick = 0.0f;
    TTextGraphic* mTextGraphic = nullptr;  // never drawn; kept for the comic's texts
    str mFont;
    int mFontSize = 16;
    TColor mFontColor = TColor(1.0f, 1.0f, 1.0f, 1.0f);
    std::unique_ptr<TXmlNode> mDocument;
    str mComicFile;
    bool mGameElement = false;
};
