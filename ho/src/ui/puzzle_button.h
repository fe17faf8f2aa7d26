// The push button of the puzzle frame, the zoom windows and the help window: its normal,
// pressed and hover pictures are made at run time by drawing a string-table text over an up
// and a down picture of the resource manager, and made again whenever the platform asks for
// textures to be restored.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "base/texturerefreshlistenerinterface.h"
#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/point.h"
#include "core/math/vec2.h"
#include "ui/mybutton.h"

class TTexture;
class TTextureRefreshTask;

class TPuzzle_Button : public TMyButton, public TTextureRefreshListenerInterface {
public:
    // The text key that stands for no text.
    static char const* const kNoText;  // "empty_text"

    TPuzzle_Button(TPoint position, str upPicture, str downPicture, str textKey);
    ~TPuzzle_Button() override;

    // Draws the key's text over the up picture (pictures 0 and 2) and the down picture
    // (picture 1). A picture the resource manager lacks is logged; its state stays empty.
    void RefreshTextures() override;

    // A new picture of the given one's size with the text drawn over it from the offset; the
    // picture's own alpha is kept. Empty for an empty picture.
    static boost::shared_ptr<TTexture> DrawTextA(str text, TVec2 offset, boost::shared_ptr<TTexture> picture,
                                                 TColor colour);

    str mUpPicture;
    str mDownPicture;
    str mTextKey;

private:
    std::unique_ptr<TTextureRefreshTask> mRefreshTask;
};
