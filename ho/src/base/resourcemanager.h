// The resource groups of the game and the look-up of pictures, animations and sounds by
// resource name. The singleton reads "resources.xml" when it is made (Main makes it at
// start-up); every group then exists, none loaded. The loading screen loads groups, the game
// flow unloads them, and the game asks for resources by name: only loaded groups answer, the
// first in id order that defines the name.
//
// Look-ups of a name no loaded group defines stay silent (scripts probe with them), except
// GetSound, which logs "RESMAN: TSoundRef not found: <name>".
#pragma once

#include <boost/shared_ptr.hpp>

#include "base/resgroup.h"
#include "core/base/str.h"

class TAnimatedTexture;
class TResourceSoundSource;
class TSound;
class TTexture;

class TResourceManager {
public:
    // The file the singleton reads.
    static char const* const kResourcesFile;  // "resources.xml"

    // The singleton; the first call makes it and reads "resources.xml".
    static TResourceManager* GetInstance();
    // The singleton when it exists; null otherwise (nothing is made or read).
    static TResourceManager* PeekInstance() { return mInstance; }
    // Deletes the singleton with every group.
    static void Shutdown();

    // A manager of its own with no groups (the singleton is made through GetInstance).
    TResourceManager();
    ~TResourceManager();
    TResourceManager(TResourceManager const&) = delete;
    TResourceManager& operator=(TResourceManager const&) = delete;

    // Reads the file and its imports into the groups; a missing file logs one line. sounds
    // answers the sound, music and ambience entries (null: the game's own systems).
    void LoadXML(str file, TResourceSoundSource* sounds = nullptr);

    // The group of that id; null when none.
    ResGroup* GetResGroup(str id) const;
    // A loaded group lets its assets go and counts as not loaded; its resource names stay, so
    // it can be loaded again. Nothing for a group not loaded or an unknown id.
    void UnloadResGroup(str id);
    // Drops every group (the loaded ones and, with all, the others: none is kept either way).
    void FreeAll(bool all);

    // The asset of the resource name in the first loaded group (id order) that defines it;
    // that group answers even when its file did not load (empty, and its asset map logs).
    boost::shared_ptr<TTexture> GetTexture(str name) const;
    boost::shared_ptr<TAnimatedTexture> GetAnimatedTexture(str name) const;
    boost::shared_ptr<TSound> GetSound(str name) const;
    // The size of the texture GetTexture finds; 0 when none.
    unsigned int GetTextureWidth(str name) const;
    unsigned int GetTextureHeight(str name) const;

    TResGroupMap const& GetGroups() const { return mGroups; }

private:
    // The first loaded group (id order) that defines the name, with the name's file; null
    // when none.
    ResGroup* FindDefiningGroup(str const& name, str* file) const;

    static TResourceManager* mInstance;
    TResGroupMap mGroups;
};
