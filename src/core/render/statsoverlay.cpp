#include "core/render/statsoverlay.h"

#include "core/platform/platform.h"
#include "core/render/renderer.h"

namespace {
TOverlayTextFactory gTextFactory = nullptr;

int ConfigInt(char const* key) {
    return TPlatform::GetConfig(key, "").to_int();
}
}  // namespace

void TStatsOverlay::SetTextFactory(TOverlayTextFactory factory) {
    gTextFactory = factory;
}

str TStatsOverlay::FormatText(float frameRate) {
    // The engine keeps no allocation statistics: total and peak allocated are 0.
    int const totalAllocated = 0;
    int const maxAllocated = 0;
    return str::getFormatted(
        "Velmora Version %d.%d.%d.%d<br>%f FPS<tab pos='150'>Sprites: %d<br>Mem: %dkB<tab pos='150'>TexMem: "
        "%dkB<br>MaxMem: %dkB<tab pos='150'>MaxTexMem: %dkB<br>",
        4, 0, 22, 1, frameRate, ConfigInt("current_sprite_count"), totalAllocated / 1024,
        ConfigInt("texture_ram_allocated") / 1024, maxAllocated / 1024,
        ConfigInt("max_texture_ram_allocated") / 1024);
}

void TStatsOverlay::Draw(float frameRate) {
    if (!mText && gTextFactory) mText.reset(gTextFactory());
    str const text = FormatText(frameRate);
    TRenderer* renderer = TRenderer::GetInstance();
    bool const opened = renderer->Begin2d();
    renderer->FillRect(TURect(0, 0, 300, 64), TColor(0, 0, 0, 0), boost::shared_ptr<TTexture>());
    if (mText) mText->Draw(text);
    if (opened) renderer->End2d();
}
