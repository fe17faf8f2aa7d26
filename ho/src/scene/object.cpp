/*
 * Gives room objects do-nothing defaults for their handlers and passes zone work on only when a
 * click zone is bound, so an object without one needs no special case.
 */
#include "scene/object.h"

#include "scene/clickzone.h"

TObject::TObject(str name, str kind) : mName(name), mKind(kind) {}

TObject::~TObject() = default;

bool TObject::OnUseObject(str) {
    return false;
}

void TObject::Update(float) {}

void TObject::SetZoomOffset(str, TVec2) {}

void TObject::HideAndDisableClickZone() {
    if (!mClickZone) return;
    mClickZone->SetActive(false);
    mClickZone->SetVisible(false);
}

TVec2 TObject::GetClickZonePos(bool centre) const {
    return mClickZone ? mClickZone->GetPos(centre) : TVec2(0.0f, 0.0f);
}
