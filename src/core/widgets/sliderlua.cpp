// The Lua functions of sliders, registered in the window script's state: dialog scripts
// read and set a slider's value by the slider's name.
#include "core/script/luabind.h"
#include "core/widgets/slider.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

namespace {

TSlider* FindSlider(str const& name) {
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->FindInTopModal<TSlider>(name) : nullptr;
}

// The value 0..1; -1 when no slider of that name is found.
double GetSliderValue(str name) {
    TSlider* slider = FindSlider(name);
    return slider ? slider->GetValue() : -1.0;
}

// Not silent: the slider's parent hears the change as if the user had moved it.
void SetSliderValue(str name, double value, bool silent) {
    if (TSlider* slider = FindSlider(name)) slider->SetValue(static_cast<float>(value), silent);
}

}  // namespace

void TSlider::Register(TWindowScript* script) {
    if (!script) return;
    script->AddWindowType("Slider", ClassId());
    if (lua_State* L = script->GetState()) RegisterLuaFunctions(L);
}

void TSlider::RegisterLuaFunctions(lua_State* L) {
    LuaBindFunction(L, "GetSliderValue", &GetSliderValue);
    LuaBindFunction(L, "SetSliderValue", &SetSliderValue);
}
