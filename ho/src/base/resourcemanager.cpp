/*
 * Keeps the resource groups and answers look-ups by resource name. A look-up takes two steps: the
 * first loaded group that defines the name gives the file, then that same group's asset map gives
 * the asset for the file. A group's mLoaded flag decides whether it takes part at all. The
 * singleton is made on first use and stays until Shutdown.
 */
#include "base/resourcemanager.h"

#include "base/resourcesxmlreader.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/sound/sound.h"
#include "core/texture/texture.h"

char const* const TResourceManager::kResourcesFile = "resources.xml";

TResourceManager* TResourceManager::mInstance = nullptr;

TResourceManager* TResourceManager::GetInstance() {
    if (!mInstance) {
        mInstance = new TResourceManager();
        // The instance is set before the file is read, so a GetInstance call made during the
        // reading gets this manager and does not start a second one.
        mInstance->LoadXML(kResourcesFile);
    }
    return mInstance;
}

void TResourceManager::Shutdown() {
    // Deleting null does nothing, so this may be called twice or without an instance; a later
    // GetInstance makes a new manager and reads the file again.
    delete mInstance;
    mInstance = nullptr;
}

TResourceManager::TResourceManager() = default;

TResourceManager::~TResourceManager() {
    FreeAll(true);
}

void TResourceManager::LoadXML(str file, TResourceSoundSource* sounds) {
    TResourcesXmlreader reader(sounds);
    if (!reader.ParseXml(file, &mGroups))
        WriteDbg("Resources: \"%s\" is missing; the game has no resource groups from it", file.c_str());
}

ResGroup* TResourceManager::GetResGroup(str id) const {
    auto const found = mGroups.find(id);
    return found == mGroups.end() ? nullptr : found->second.get();
}

void TResourceManager::UnloadResGroup(str id) {
    ResGroup* group = GetResGroup(id);
    if (!group || !group->mLoaded) return;
    group->mAssets.Release();
    group->mLoaded = false;
}

// The map owns the groups, so pointers got from GetResGroup dangle after this.
void TResourceManager::FreeAll(bool) {
    // Every group goes, loaded or not, so none is left behind unowned.
    mGroups.clear();
}

ResGroup* TResourceManager::FindDefiningGroup(str const& name, str* file) const {
    for (auto const& [id, group] : mGroups) {
        // With groups "a" (not loaded), "b" and "c" (both loaded) defining the same name, "a" is
        // passed over, "b" answers and "c" is not asked.
        if (!group || !group->mLoaded) continue;
        auto const found = group->mResources.find(name);
        if (found == group->mResources.end()) continue;
        *file = found->second;
        return group.get();
    }
    return nullptr;
}

boost::shared_ptr<TTexture> TResourceManager::GetTexture(str name) const {
    str file;
    ResGroup* group = FindDefiningGroup(name, &file);
    return group ? group->mAssets.GetTexture(file) : boost::shared_ptr<TTexture>();
}

boost::shared_ptr<TAnimatedTexture> TResourceManager::GetAnimatedTexture(str name) const {
    str file;
    ResGroup* group = FindDefiningGroup(name, &file);
    return group ? group->mAssets.GetAnimatedTexture(file) : boost::shared_ptr<TAnimatedTexture>();
}

boost::shared_ptr<TSound> TResourceManager::GetSound(str name) const {
    str file;
    ResGroup* group = FindDefiningGroup(name, &file);
    if (!group) {
        WriteDbg("RESMAN: TSoundRef not found: %s", name.c_str());
        return boost::shared_ptr<TSound>();
    }
    return group->mAssets.GetSound(file);
}

unsigned int TResourceManager::GetTextureWidth(str name) const {
    boost::shared_ptr<TTexture> texture = GetTexture(name);
    return texture ? texture->GetWidth() : 0;
}

unsigned int TResourceManager::GetTextureHeight(str name) const {
    boost::shared_ptr<TTexture> texture = GetTexture(name);
    return texture ? texture->GetHeight() : 0;
}
