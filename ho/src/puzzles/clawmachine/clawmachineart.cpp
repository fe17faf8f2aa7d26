/*
 * Looks pictures and animations up by name, logging each name that yields nothing and returning an
 * empty pointer for it. Callers therefore have to expect null; Width and Height accept it and
 * answer 0.
 */
#include "puzzles/clawmachine/clawmachineart.h"

#include "base/resourcemanager.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/texture/texture.h"

boost::shared_ptr<TTexture> TClawMachineArt::Texture(str name) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    boost::shared_ptr<TTexture> texture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!texture) WriteDbg("Claw machine: no picture \"%s\" among the loaded resources", name.c_str());
    return texture;
}

boost::shared_ptr<TAnimatedTexture> TClawMachineArt::AnimatedTexture(str name) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    boost::shared_ptr<TAnimatedTexture> texture =
        resources ? resources->GetAnimatedTexture(name) : boost::shared_ptr<TAnimatedTexture>();
    if (!texture) WriteDbg("Claw machine: no animation \"%s\" among the loaded resources", name.c_str());
    return texture;
}

unsigned TClawMachineArt::Width(boost::shared_ptr<TTexture> const& texture) {
    return texture ? texture->GetWidth() : 0;
}

unsigned TClawMachineArt::Height(boost::shared_ptr<TTexture> const& texture) {
    return texture ? texture->GetHeight() : 0;
}
