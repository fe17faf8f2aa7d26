-- Widgets fixture: a picture, a text with a link to the "rules" button, push buttons (one
-- with a Lua command and a click mask, one that closes the dialog, one that only posts its
-- press), a toggle, and two radio groups; hot keys for "rules" and "ok".
local font = { "__DEFAULT", 16, { 1, 1, 1, 1 } }
local push = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" }
local check = { "ui/check_off.png", "ui/check_on.png", "ui/check_off_over.png", "ui/check_on_over.png" }
local radio = { "ui/radio_off.png", "ui/radio_on.png", "ui/radio_off_over.png", "ui/radio_on_over.png" }
local function Caption(text)
    return Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = text, font = font,
                  flags = kHAlignCenter + kVAlignCenter })
end
local rulesLabel, rulesKey = StripKeyFromLabel("&Rules")
MakeDialog({
    Window({ name = "box", x = 0, y = 0, w = 600, h = 400,
        Bitmap({ name = "picture", x = 10, y = 10, image = "ui/emblem.png", alpha = true }),
        Text({ name = "intro", x = 120, y = 10, w = 400, h = 60, font = font,
               label = "#Read the <a id=\"rules\">rules</a> or <a id=\"nowhere\">this</a> first." }),
        Button({ name = "rules", x = 10, y = 120, graphics = push, mask = "ui/button_mask.png",
                 sound = "sounds/click.ogg", rolloversound = "sounds/rollover.ogg",
                 command = function() rulesRun = (rulesRun or 0) + 1; rulesName = GetButtonName() end,
                 Caption(TagHotKey(rulesKey, rulesLabel)) }),
        Button({ name = "ok", x = 200, y = 120, graphics = push, close = true, default = true,
                 Caption("#OK") }),
        Button({ name = "plain", x = 380, y = 120, graphics = push, cancel = true }),
        Button({ name = "sound", type = kToggle, x = 10, y = 200, graphics = check }),
        BeginGroup(),
        Button({ name = "a", type = kRadio, x = 10, y = 250, graphics = radio, on = true }),
        Button({ name = "b", type = kRadio, x = 50, y = 250, graphics = radio }),
        BeginGroup(),
        Button({ name = "c", type = kRadio, x = 90, y = 250, graphics = radio, on = true }),
        Button({ name = "d", type = kRadio, x = 130, y = 250, graphics = radio }),
    }),
})
RegisterHotkey(rulesKey, "rules")
RegisterHotkey("ctrl-o", "ok")
