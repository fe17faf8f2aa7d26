-- The widget sample: a dialog picture with an emblem, a text with a link, push buttons with
-- normal, rollover and pressed looks, a toggle and a radio group, and the game's own small
-- widgets: a text button, a scaling text and a welcome button (the "Rules" button). Show it with
--     DisplayDialog({ "scripts/widgetdemo.lua" })
-- which returns the name of the button that closed it ("ok").
local light = { "__DEFAULT", 18, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
local push = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" }
local check = { "ui/check_off.png", "ui/check_on.png", "ui/check_off_over.png", "ui/check_on_over.png" }
local radio = { "ui/radio_off.png", "ui/radio_on.png", "ui/radio_off_over.png", "ui/radio_on_over.png" }

local function PushButton(name, x, text, extra, maker)
    local button = { name = name, x = x, y = 252, graphics = push, mask = "ui/button_mask.png",
                     sound = "sounds/click.ogg", rolloversound = "sounds/rollover.ogg",
                     Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = text, font = dark,
                            flags = kHAlignCenter + kVAlignCenter }) }
    for key, value in pairs(extra or {}) do
        button[key] = value
    end
    return (maker or Button)(button)
end

-- A window of one of the game's own types; nothing where the type is not registered (the
-- engine alone shows the sample too).
local function GameWidget(maker, t)
    if maker == nil then
        return function() end
    end
    return maker(t)
end

local function Choice(name, kind, x, y, text, on)
    return Button({ name = name, type = kind, x = x, y = y, graphics = kind == kRadio and radio or check,
                    on = on, fit = true, rolloversound = "sounds/rollover.ogg",
                    Text({ name = "label", x = 40, y = 0, w = 120, h = 32, label = text, font = light,
                           flags = kVAlignCenter }) })
end

local okLabel, okKey = StripKeyFromLabel("&OK")
MakeDialog({
    Window({ name = "widgetdemo", x = kCenter, y = kCenter, w = 480, h = 320,
        Bitmap({ name = "panel", image = "ui/dialog_panel.png" }),
        Bitmap({ name = "emblem", x = 24, y = 24, image = "ui/emblem.png", alpha = true }),
        Text({ name = "intro", x = 136, y = 28, w = 320, h = 96, font = light,
               label = "#Welcome to the lantern house. Read the "
                       .. "<a id=\"rules\" color=\"#ffd060\"><u>house rules</u></a> before you begin." }),
        Choice("sound", kToggle, 136, 132, "#Sound", true),
        BeginGroup(),
        Choice("easy", kRadio, 136, 176, "#Relaxed", true),
        Choice("hard", kRadio, 296, 176, "#Timed", false),
        GameWidget(TextButton, { name = "lantern", text = "Lantern lit", size = 16,
                                 color = { 1, 0.85, 0.5, 1 }, x = 16, y = 212, w = 112, h = 28 }),
        GameWidget(TScalingText, { name = "note", x = 136, y = 214, w = 320, h = 28, font = light,
                                   label = "#Hover the lantern, then pick a mode." }),
        PushButton("rules", 48, "#Rules", {
            command = function()
                -- SetLabel shows the text as given: a "#" here would show too.
                SetLabel("intro", "Find every object on the list. Hints recharge over time.")
            end }, WelcomeButton),
        PushButton("ok", 272, "#" .. TagHotKey(okKey, okLabel), { close = true, default = true }),
    }),
})
RegisterHotkey(okKey, "ok")
