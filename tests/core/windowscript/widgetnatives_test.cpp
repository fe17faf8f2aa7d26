// The window script's layer, image and window-removal natives are the widgets' own: called from
// native code or from a script whose widgets were never registered, they behave the same.
#include "core/widgets/layeredwindow.h"
#include "windowscripttest.h"

TEST_F(WindowScriptTest, LayerImageAndDestroyNativesAreTheWidgetsOnes) {
    Run("PushModal('dialog'); MakeDialog({ Panel({ name = 'doomed', w = 10, h = 10 }) })");
    auto* layered = new TLayeredWindow(3);
    layered->SetName("layers");
    Top()->AdoptChild(layered, false);

    script->PushWindow(layered);
    script->SelectLayer(2);
    EXPECT_EQ(2, layered->GetCurrentLayer());
    Run("DoSelectLayer(1)");
    EXPECT_EQ(1, layered->GetCurrentLayer());
    // A window being built is not destroyed under its own description.
    script->DestroyWindow("layers");
    EXPECT_TRUE(LogHas("DestroyWindow: 'layers' is being built"));
    script->PopWindow();
    script->SelectLayer(2);  // the current window has no layers: nothing happens
    EXPECT_EQ(1, layered->GetCurrentLayer());

    // Only a picture window with a texture counts as a loaded image.
    EXPECT_FALSE(script->ImageLoaded("layers"));
    EXPECT_FALSE(script->ImageLoaded("nothing"));
    Run("gLoaded = tostring(ImageLoaded('layers'))");
    EXPECT_EQ("false", Global("gLoaded"));

    // A modal leaves through the modal stack, never through DestroyWindow.
    TModalWindow* modal = Top();
    std::string const modalName = modal->GetName().c_str();
    script->DestroyWindow(modal->GetName());
    EXPECT_TRUE(LogHas("DestroyWindow: '" + modalName + "' is a modal window"));
    EXPECT_EQ(modal, Top());
    script->DestroyWindow("doomed");
    EXPECT_EQ(nullptr, Top()->GetChildWindow("doomed", -1));
}
