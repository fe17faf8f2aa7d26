// The window that shows one picture: a shared texture drawn at the window's origin with a
// uniform scale, an alpha, optional mirroring and an optional quarter turn. The window sizes
// itself to the scaled picture. Dialog scripts make it as a "Bitmap".
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/window/window.h"

class TTexture;

TWindow* TImageDynamicCreate();

class TImage : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TImage, TWindow)

public:
    // True sets the render-target mark (every image window of the program is made so).
    explicit TImage(bool renderTargetPass = true);
    ~TImage() override;

    void Init(TWindowStyle& style) override;
    void Draw() override;

    // A null texture is accepted (the size then stays).
    void SetTexture(boost::shared_ptr<TTexture> texture, float scale);
    boost::shared_ptr<TTexture> GetTexture() const { return mTexture; }
    float GetScale() const { return mScale; }
    void SetAlpha(float alpha);
    float GetAlpha() const { return mAlpha; }
    void SetRotate(bool rotate);
    bool IsRotated() const { return mRotated; }
    // TDrawSpec::kFlipHorizontal and kFlipVertical; replaces the whole value.
    void SetDrawFlags(unsigned int flags);
    unsigned int GetDrawFlags() const { return mDrawFlags; }

private:
    void SizeToTexture();
    // Opaque exactly when a texture without alpha is drawn at alpha 1.
    void UpdateOpacity();

    boost::shared_ptr<TTexture> mTexture;
    float mScale = 1.0f;
    float mAlpha = 1.0f;
    unsigned int mDrawFlags = 0;
    bool mRotated = false;
};
