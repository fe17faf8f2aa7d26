/*
 * Files a window's children in per-layer lists of plain pointers and shows one list at a time
 * through the kVisible flag. AdoptChild and OrphanChild keep the lists in step with the base
 * window's children. SetCurrentLayer picks the list to show and also where later children are
 * filed, so a layer must be selected before its children are adopted.
 */
#include "core/widgets/layeredwindow.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/window/windowclearflags.h"
#include "core/window/windowmanager.h"

TLayeredWindow::TLayeredWindow(unsigned layerCount) : mLayers(layerCount) {}

TLayeredWindow::~TLayeredWindow() {
    mLayers.clear();
}

bool TLayeredWindow::AdoptChild(TWindow* child, bool askChild) {
    // The base class decides first, so a refused child enters no list.
    if (!TWindow::AdoptChild(child, askChild)) return false;
    if (mCurrentLayer == kAllLayers) {
        for (auto& layer : mLayers) layer.push_front(child);
    } else if (mCurrentLayer >= 0 && static_cast<size_t>(mCurrentLayer) < mLayers.size()) {
        mLayers[static_cast<size_t>(mCurrentLayer)].push_front(child);
    }
    return true;
}

void TLayeredWindow::OrphanChild(TWindow* child) {
    TWindow::OrphanChild(child);
    // A child adopted under kAllLayers sits in every list, so the search goes on after a hit; a
    // pointer left behind would be used by a later SetCurrentLayer.
    for (auto& layer : mLayers) {
        auto it = std::find(layer.begin(), layer.end(), child);
        if (it != layer.end()) layer.erase(it);
    }
}

void TLayeredWindow::SetCurrentLayer(int layer) {
    if (layer == mCurrentLayer) return;
    if (layer < kAllLayers || (layer >= 0 && static_cast<size_t>(layer) >= mLayers.size())) {
        WriteDbg("Layered window '%s' has no layer %d", GetName().c_str(), layer);
        return;
    }
    mCurrentLayer = layer;
    // Hiding comes before showing, because a child that belongs to both the old and the new layer
    // must end up visible.
    TWindowClearFlags hide(~static_cast<uint32_t>(kVisible), false);
    ForEachChild(&hide, false);
    // Layer 0 also holds every child adopted while all layers were current.
    size_t shown = layer == kAllLayers ? 0 : static_cast<size_t>(layer);
    if (shown < mLayers.size()) {
        for (TWindow* w : mLayers[shown]) w->SetFlags(w->GetFlags() | kVisible);
    }
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}
