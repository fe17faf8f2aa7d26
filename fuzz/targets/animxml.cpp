// Animation XML ("sequence" files) read from a memory file, the way an animated texture finds
// and parses its file, then every frame's figures read back. The sheet image is not loaded
// (that needs a texture); the parse is the reader of outside data.
#include <cstddef>
#include <cstdint>

#include "core/anim/animatedtexture.h"
#include "support/fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFuzzFile file("fuzzanim.xml", data, size);
    // By file name without the extension, with image and mask overrides.
    TAnimatedTexture texture(str("fuzzanim"));
    if (texture.ParseAnimation(str("override.png"), str())) {
        int const frames = texture.GetNumFrames();
        for (int i = -1; i <= frames; ++i) {
            texture.SetCurrentFrame(i);
            texture.GetWidth();
            texture.GetHeight();
            texture.GetFrameRect(i);
            texture.GetRegistrationPoint(i);
            texture.GetFrame(i);
        }
        texture.GetScript();
    }
    // The XML parse alone, on a fresh texture.
    TAnimatedTexture again(str("fuzzanim.xml"));
    again.ParseFromXML(str(file.Name()));
    return 0;
}
