// The screen effect layer's record of the texts it rendered: when the platform asks for
// textures to be restored, every text is rendered again into its sprite.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "base/texturerefreshlistenerinterface.h"
#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/rect.h"

class TFX_Screen_text_container;
class TSprite;
class TTextureRefreshTask;

class TFX_Screen_Refresher : public TTextureRefreshListenerInterface {
public:
    TFX_Screen_Refresher();
    ~TFX_Screen_Refresher() override;
    TFX_Screen_Refresher(TFX_Screen_Refresher const&) = delete;
    TFX_Screen_Refresher& operator=(TFX_Screen_Refresher const&) = delete;

    void AddTextSprite(str name, str text, str font, int flags, int size, TRect rect, TColor colour,
                       boost::shared_ptr<TSprite> sprite);
    // Drops every record of the name; true when there was one.
    bool RemoveTextSprite(str name);
    // Renders every recorded text again, in the order they were made.
    void RefreshTextures() override;

    size_t GetTextCount() const { return mTexts.size(); }

private:
    std::vector<std::unique_ptr<TFX_Screen_text_container>> mTexts;
    TTextureRefreshTask* mRefreshTask = nullptr;
    bool mRefreshAdopted = false;
};
