// The location label above the room list: a fixed title and the current room's text, each
// rendered once into a texture and shown on a sprite at a fixed place on the screen.
#pragma once

#include <boost/shared_ptr.hpp>

#include "base/texturerefreshlistenerinterface.h"
#include "core/base/str.h"
#include "core/math/vec2.h"
#include "ui/guipart.h"

class TSprite;
class TTexture;
class TTextureRefreshTask;

class TGuiLocation : public TGuiPart, public TTextureRefreshListenerInterface {
public:
    explicit TGuiLocation(TVec2 position);
    ~TGuiLocation() override;

    // Stores the text and renders it into the text sprite's texture.
    void SetText(str text);
    str const& GetText() const { return mText; }

    // Renders the title from the string table and the current text again.
    void RefreshTextures() override;

    void Draw() override;
    void SetTint(TColor const& colour) override;

    TVec2 GetPosition() const { return mPosition; }
    boost::shared_ptr<TSprite> GetTextSprite() const { return mTextSprite; }
    boost::shared_ptr<TSprite> GetTitleSprite() const { return mTitleSprite; }

private:
    TVec2 mPosition;
    str mText;
    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mTextSprite;
    boost::shared_ptr<TSprite> mTitleSprite;
    TTextureRefreshTask* mRefreshTask;  // owned; adopted by the platform's refresh list
};
