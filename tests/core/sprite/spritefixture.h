// Stand-in textures for the sprite tests: a size, pixels kept in memory (or not), and a
// log of the sprite draws they receive, reached through the renderer's texture link and
// the sprites' texture access as real textures are.
#pragma once

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/math/color32.h"
#include "core/platform/config.h"
#include "core/render/drawspec.h"
#include "core/render/texturelink.h"
#include "core/sprite/sprite.h"
#include "core/sprite/spritetextureaccess.h"

struct TMemTexture {
    std::string name;
    unsigned int width = 0;
    unsigned int height = 0;
    bool alpha = true;
    bool simple = false;
    bool inMemory = true;          // false: only "on the card", so a hit test must draw
    std::vector<TColor32> texels;  // width x height
};

struct TSpriteDraw {
    std::string name;
    TDrawSpec spec;
};

inline std::vector<TSpriteDraw>& SpriteDraws() {
    static std::vector<TSpriteDraw> draws;
    return draws;
}

inline TMemTexture& Mem(TTexture const& texture) {
    return *reinterpret_cast<TMemTexture*>(const_cast<TTexture*>(&texture));
}

inline boost::shared_ptr<TTexture> MakeMemTexture(std::string const& name, unsigned int width,
                                                  unsigned int height,
                                                  TColor32 fill = TColor32(255, 255, 255, 255)) {
    boost::shared_ptr<TMemTexture> mem(new TMemTexture());
    mem->name = name;
    mem->width = width;
    mem->height = height;
    mem->texels.assign(static_cast<size_t>(width) * height, fill);
    return boost::shared_ptr<TTexture>(mem, reinterpret_cast<TTexture*>(mem.get()));
}

inline void SetTexel(boost::shared_ptr<TTexture> const& texture, unsigned int x, unsigned int y, TColor32 c) {
    TMemTexture& mem = Mem(*texture);
    mem.texels[static_cast<size_t>(y) * mem.width + x] = c;
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        TConfig::Clear();
        SpriteDraws().clear();
        TTextureLink link;
        link.isSimple = [](TTexture const& t) { return Mem(t).simple; };
        link.getWidth = [](TTexture const& t) { return Mem(t).width; };
        link.getHeight = [](TTexture const& t) { return Mem(t).height; };
        link.hasAlpha = [](TTexture const& t) { return Mem(t).alpha; };
        link.drawSprite = [](TTexture& t, TDrawSpec const& spec) {
            SpriteDraws().push_back({Mem(t).name, spec});
        };
        SetTextureLink(link);
        TSpriteTextureAccess access;
        access.create = nullptr;  // no OpenGL here: pixel tests that must draw miss
        access.peekAlpha = [](TTexture const& t, unsigned int x, unsigned int y, unsigned char* alpha) {
            TMemTexture const& mem = Mem(t);
            if (!mem.inMemory) return false;
            *alpha = x < mem.width && y < mem.height
                         ? mem.texels[static_cast<size_t>(y) * mem.width + x].Alpha()
                         : 0;
            return true;
        };
        SetSpriteTextureAccess(access);
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
    }

    void TearDown() override {
        SetDbgSink(nullptr);
        SetSpriteTextureAccess(TSpriteTextureAccess());
        SetTextureLink(TTextureLink());
        TConfig::Clear();
    }

    // The names of the textures drawn, in order, joined by spaces.
    static std::string DrawOrder() {
        std::string out;
        for (TSpriteDraw const& d : SpriteDraws()) out += (out.empty() ? "" : " ") + d.name;
        return out;
    }

    static boost::shared_ptr<TSprite> Sprite(std::string const& name, int layer, unsigned int size = 10) {
        return TSprite::Create(layer, MakeMemTexture(name, size, size));
    }

    std::vector<std::string> mLog;
};
