#include "core/render/displayhost.h"

#include "gl/gldisplayhandler.h"

bool TDisplayHost::BeginDraw(bool keepPrevious) {
    TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance();
    return handler ? handler->BeginDraw(keepPrevious) : false;
}

void TDisplayHost::EndDraw(bool present) {
    if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) handler->EndDraw(present);
}

bool TDisplayHost::IsMouseInContent() const {
    TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance();
    if (!handler) return false;
    unsigned int width = 0;
    unsigned int height = 0;
    handler->GetDisplaySize(&width, &height);
    TPoint const p = GetMouse();
    return p.x >= 0 && p.y >= 0 && static_cast<unsigned int>(p.x) < width &&
           static_cast<unsigned int>(p.y) < height;
}
