#include "core/render/statsoverlay.h"

#include "buildconfig.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"

namespace {
TOverlayTextFactory gTextFactory = nullptr;

// The figure stored under the key, or false when nothing in the program keeps it.
bool ConfigFigure(char const* key, int* value) {
    str const text = TPlatform::GetConfig(key, "");
    if (text.empty()) return false;
    *value = text.to_int();
    return true;
}
}  // namespace

void TStatsOverlay::SetTextFactory(TOverlayTextFactory factory) {
    gTextFactory = factory;
}

str TStatsOverlay::FormatText(float frameRate) {
    // The program's own version; only figures the program keeps are shown. The sprite count
    // is kept by the sprites; the engine counts no allocations, so there is no memory line,
    // and the texture lines appear only when something keeps those figures.
    int sprites = 0;
    ConfigFigure("current_sprite_count", &sprites);
    str text = str::getFormatted("Velmora Version %s<br>%f FPS<tab pos='150'>Sprites: %d<br>",
                                 VELMORA_VERSION, frameRate, sprites);
    int textureBytes = 0;
    int maxTextureBytes = 0;
    bool const texture = ConfigFigure("texture_ram_allocated", &textureBytes);
    bool const maxTexture = ConfigFigure("max_texture_ram_allocated", &maxTextureBytes);
    if (texture) text += str::getFormatted("TexMem: %dkB", textureBytes / 1024);
    if (texture && maxTexture) text += str("<tab pos='150'>");
    if (maxTexture) text += str::getFormatted("MaxTexMem: %dkB", maxTextureBytes / 1024);
    if (texture || maxTexture) text += str("<br>");
    return text;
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
