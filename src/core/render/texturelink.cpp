/*
 * Forwards each question or request about a texture to a function pointer in one shared table.
 * SetTextureLink replaces that table, and the wrappers look up their entry afresh on every call.
 * Each entry is tested on its own, so a partly filled table works: an unset one yields a neutral
 * result or does nothing.
 */
#include "core/render/texturelink.h"

namespace {
TTextureLink& Link() {
    // Built on first use, so another file's static initialiser can already register or ask.
    static TTextureLink link;
    return link;
}
}  // namespace

void SetTextureLink(TTextureLink const& link) {
    // Copies the whole table, so entries left null in the new one drop earlier registrations.
    Link() = link;
}
TTextureLink const& GetTextureLink() {
    return Link();
}

namespace texturelink {

bool IsSimple(TTexture const& texture) {
    return Link().isSimple ? Link().isSimple(texture) : false;
}

void SetSimple(TTexture& texture, bool simple) {
    if (Link().setSimple) Link().setSimple(texture, simple);
}

unsigned int GetWidth(TTexture const& texture) {
    return Link().getWidth ? Link().getWidth(texture) : 0;
}

unsigned int GetHeight(TTexture const& texture) {
    return Link().getHeight ? Link().getHeight(texture) : 0;
}

void GetInternalSize(TTexture const& texture, unsigned int* width, unsigned int* height) {
    if (Link().getInternalSize) {
        Link().getInternalSize(texture, width, height);
        return;
    }
    *width = GetWidth(texture);
    *height = GetHeight(texture);
}

bool HasAlpha(TTexture const& texture) {
    return Link().hasAlpha ? Link().hasAlpha(texture) : false;
}

// With no entry the result is null and pitch stays unwritten, so test the pointer first.
TColor32* Lock(TTexture& texture, unsigned int* pitch) {
    return Link().lock ? Link().lock(texture, pitch) : nullptr;
}

void Unlock(TTexture& texture) {
    if (Link().unlock) Link().unlock(texture);
}

bool DrawSprite(TTexture& texture, TDrawSpec const& spec) {
    if (!Link().drawSprite) return false;
    Link().drawSprite(texture, spec);
    // True means only that the call was passed on; the entry returns nothing.
    return true;
}

unsigned int GLName(TTexture const& texture) {
    return Link().glName ? Link().glName(texture) : 0;
}

bool IsMipmapped(TTexture const& texture) {
    return Link().isMipmapped ? Link().isMipmapped(texture) : false;
}

void ProcessColor(TTexture& texture) {
    if (Link().processColor) Link().processColor(texture);
}

bool FillRect(TTexture& texture, int left, int top, int right, int bottom, TColor const& color,
              bool avoid16Bit) {
    if (!Link().fillRect) return false;
    Link().fillRect(texture, left, top, right, bottom, color, avoid16Bit);
    return true;
}

bool CopyPixels(TTexture& texture) {
    if (!Link().copyPixels) return false;
    Link().copyPixels(texture);
    return true;
}

}  // namespace texturelink
