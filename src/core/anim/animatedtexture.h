// A texture asset holding a whole animation: one sheet image (with an optional alpha mask),
// the frames cut out of it with their registration points, alpha and transforms, and the
// Lua text that plays them. Described by an animation XML file (root "sequence") or an
// ".anm" block file; shared through the asset registry under the file, image and mask
// names, so every user of one animation shares one object and its current frame.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/anim/animatedtexturedata.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/texture/texture.h"

class TFile;

class TAnimatedTexture : public TTexture {
    VELMORA_CLASS_IDENTITY(TAnimatedTexture, TTexture)

public:
    // The animation of a file (with or without ".xml"/".anm"); a non-empty image or mask
    // replaces the file's. Cached; empty when the file cannot be found, read or its sheet
    // loaded.
    static boost::shared_ptr<TAnimatedTexture> Get(str file, str image = str(), str mask = str());
    // The cache key: file + ":" + image + ":" + mask, exactly as passed.
    static str GetHandle(str file, str image, str mask);
    static boost::shared_ptr<TAnimatedTexture> InternalGet(str key);
    // A new animation registered under its key before anything is loaded.
    static boost::shared_ptr<TAnimatedTexture> InternalNew(str file, str image, str mask);

    explicit TAnimatedTexture(str file);
    ~TAnimatedTexture() override;

    // Finds and reads the file, then applies the overrides.
    bool ParseAnimation(str image, str mask);
    bool ParseFromXML(str path);
    bool ParseFromANM(str path);
    // Loads the sheet (and mask) into the texture, beside the animation file first.
    bool LoadTextures();
    void SetDefaultScript();

    int GetNumFrames() const { return mAnim->mFrameCount; }
    // Stores frame when -1 <= frame < the frame count; otherwise nothing changes.
    void SetCurrentFrame(int frame);
    int GetCurrentFrame() const { return mAnim->mCurrentFrame; }
    // The current frame's size; 0 when there is none.
    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override;
    // The frame's rectangle in the sheet; (0, 0, 0, 0) for an index out of range.
    TRect GetFrameRect(int frame) const;
    // The frame's registration point; (0, 0) for an index out of range.
    TPoint GetRegistrationPoint(int frame) const;
    // The frame itself, or null for an index out of range.
    TAnimationFrame const* GetFrame(int frame) const;
    str GetScript() const { return mAnim->mScriptText; }
    str GetPath() const { return mAnim->mPath; }
    TAnimatedTextureData const& GetAnimationData() const { return *mAnim; }

    void DrawSprite(float x, float y, float alpha, float scale, float rotation, unsigned int flags) override;
    // Draws the current frame, turned about its registration point.
    void DrawSprite(TDrawSpec const& spec) override;

private:
    bool ValidFrame(int frame) const { return frame >= 0 && frame < mAnim->mFrameCount; }

    TAnimatedTextureData* mAnim;
};

// Reads a 32-bit little-endian length and that many bytes; a length of 0 or less, or one
// longer than what is left of the file, gives an empty string.
str ReadString(TFile* file);
