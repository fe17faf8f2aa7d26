// A window whose children are sorted into a fixed number of layers, of which one is shown at
// a time: selecting a layer hides every child and shows the children of that layer. A child
// belongs to the layer that was current when it was adopted, or to every layer when all
// layers (-1) were current. Buttons keep one layer per look.
#pragma once

#include <list>
#include <vector>

#include "core/window/window.h"

class TLayeredWindow : public TWindow {
    VELMORA_IDENTITY(TLayeredWindow, TWindow)

public:
    static constexpr int kAllLayers = -1;

    explicit TLayeredWindow(unsigned layerCount);
    ~TLayeredWindow() override;

    bool AdoptChild(TWindow* child, bool askChild) override;
    void OrphanChild(TWindow* child) override;

    // layer is kAllLayers or below the layer count; other values are refused with a log line.
    void SetCurrentLayer(int layer);
    int GetCurrentLayer() const { return mCurrentLayer; }
    unsigned GetLayerCount() const { return static_cast<unsigned>(mLayers.size()); }
    // The members of a layer, newest first (not owned).
    std::list<TWindow*> const& GetLayer(unsigned layer) const { return mLayers[layer]; }

private:
    int mCurrentLayer = 0;
    std::vector<std::list<TWindow*>> mLayers;
};
