// The task manager before the timed tasks arrive: the chapter's fade-in of the HUD layer's
// fader happens at once, and nothing breaks without a HUD layer.
#include "tasks/taskmanager.h"

#include <gtest/gtest.h>

#include "core/sprite/sprite.h"
#include "effects/fx_screen.h"

TEST(TaskManagerTest, GuiFadeSetsTheHudLayersFaderAtOnce) {
    TFX_Screen layer;
    EXPECT_EQ(str("FX_Screen"), layer.GetName());
    ASSERT_TRUE(layer.GetFader());
    EXPECT_FLOAT_EQ(0.0f, layer.GetFader()->mDrawSpec.mAlpha);

    TTaskManager tasks;
    tasks.GuiFade(0.0f, false);  // no HUD layer yet: nothing to fade
    tasks.mGuiLayer = &layer;
    layer.GetFader()->mDrawSpec.mAlpha = 1.0f;  // a chapter starts covered
    tasks.GuiFade(0.0f, false);
    EXPECT_FLOAT_EQ(0.0f, layer.GetFader()->mDrawSpec.mAlpha);
    tasks.FlushClocks();
}
