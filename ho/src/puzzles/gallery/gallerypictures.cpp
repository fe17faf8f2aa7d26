/*
 * Looks a texture up by name in the resource manager. Having no manager counts as a missing
 * picture, so callers must be ready for null.
 */
#include "puzzles/gallery/gallerypictures.h"

#include "base/resourcemanager.h"
#include "core/base/debug.h"

boost::shared_ptr<TTexture> TGalleryPictures::Get(str const& name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> picture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!picture) WriteDbg("Shooting gallery: no picture \"%s\" in the loaded resource groups", name.c_str());
    return picture;
}
