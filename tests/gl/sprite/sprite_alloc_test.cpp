// A room's sprite tree is drawn every frame: once the driver has warmed up, drawing it
// through real textures makes no heap allocation, with software culling off or on.
#include <atomic>
#include <cstdlib>
#include <new>

#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "gl/texture/texturefixture.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Counting replacements of the global allocation functions of this test program.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The library's temporary buffers (std::stable_sort) use the nothrow form: it must come from
// malloc too, or the replaced delete frees what another allocator handed out.
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, std::nothrow_t const&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

class SpriteAllocTest : public TextureTest {
protected:
    // Heap allocations made while the tree draws one frame.
    long DrawFrame(TSprite& root) {
        R()->BeginDraw(false);
        mGL.ClearTo(0, 0, 0, 1);
        long allocations = 0;
        {
            TBegin2d block;
            gAllocations = 0;
            gCounting = true;
            root.Draw(TDrawSpec(), -1);
            gCounting = false;
            allocations = gAllocations;
        }
        R()->EndDraw(true);
        return allocations;
    }
};

TEST_F(SpriteAllocTest, DrawingATreeMakesNoHeapAllocation) {
    ASSERT_TRUE(
        imagefixtures::WritePng(Path("thing.png"), 24, 16, std::vector<uint32_t>(24 * 16, 0x80FF8040u)));
    auto loaded = TTexture::Get(Name("thing.png"));
    auto made = TTexture::Create(16, 16, true);
    ASSERT_TRUE(loaded && made);

    // A root with groups of eight on layers -1 to 2, turned, scaled, faded, some cut to a
    // source rectangle, a few outside the display.
    std::vector<boost::shared_ptr<TSprite>> sprites;
    sprites.push_back(TSprite::Create(0, loaded));
    sprites[0]->mDrawSpec = TDrawSpec(TVec2(kWidth / 2.0f, kHeight / 2.0f));
    for (int i = 1; i < 120; ++i) {
        auto sprite = TSprite::Create(i % 4 - 1, i % 3 ? loaded : made);
        sprite->mDrawSpec = TDrawSpec(TVec2(static_cast<float>((i * 37) % 300 - 150) * (i % 11 ? 1 : 10),
                                            static_cast<float>((i * 53) % 200 - 100)),
                                      0.9f, 0.8f + 0.05f * (i % 5));
        sprite->mDrawSpec.mMatrix.Rotate(0.1f * (i % 7));
        if (i % 5 == 0) {
            sprite->mDrawSpec.mFlags |= TDrawSpec::kUseSourceRect;
            sprite->mDrawSpec.mSourceRect = TURect(2, 2, 10, 10);
        }
        sprites[(i - 1) / 8]->AddChild(sprite);
        sprites.push_back(sprite);
    }
    TSprite& root = *sprites[0];

    DrawFrame(root);  // the driver builds what it needs on the first draw
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(DrawFrame(root), 0) << "frame " << frame;

    // Turning software culling on is seen at once; the frames after it allocate nothing.
    TPlatform::SetConfig(TPlatform::kSoftwareTextureCulling, "1");
    DrawFrame(root);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(DrawFrame(root), 0) << "culled frame " << frame;
}

}  // namespace
