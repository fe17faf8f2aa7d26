// What a window or button that renders its own textures (texts drawn into pictures, cropped
// pictures) offers the platform: a way to make them again when the display has lost them.
#pragma once

class TTextureRefreshListenerInterface {
public:
    virtual ~TTextureRefreshListenerInterface() = default;
    // Rebuilds every texture the listener made itself.
    virtual void RefreshTextures() = 0;
};
