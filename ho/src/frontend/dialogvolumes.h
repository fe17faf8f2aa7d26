// The volume work the options and pause dialogs share: the current profile's stored levels,
// the live sound types, and the music level gliding to a slider's value at 1.0 per second.
#pragma once

#include "core/base/str.h"

class TSlider;
class TWindow;

class TDialogVolumes {
public:
    // The current profile's integer preference (user "curuser"); def without settings.
    static int UserInt(char const* key, int def);
    // Stores trunc(value x 1000) as the current profile's preference, saving the file.
    static void StoreLevel(char const* key, float value);
    // The live volume of a sound type; nothing without a sound manager.
    static void SetTypeVolume(int type, float volume);
    // The game sound system reapplies its volumes, playing sounds first, then the music.
    static void RestoreSoundsThenMusic();
    // The same, the music first.
    static void RestoreMusicThenSounds();

    // One step of the music glide: volume moves dt towards target; once at most dt is left it
    // lands there and gliding ends. The music type then gets the volume and the game sound
    // system reapplies its volumes.
    static void GlideMusic(float* volume, float target, bool* gliding, float dt);

    // The descendant slider of that name; null when missing or not a slider.
    static TSlider* FindSlider(TWindow* dialog, char const* name);
    // The descendant button of that name switched on or off; nothing when missing.
    static void SetButtonOn(TWindow* dialog, char const* name, bool on);
};
