-- The options dialog: the effects, music and ambience levels (heard at once while a slider
-- moves), full screen, mute, the system cursor and the game's version. "OK" stores the levels
-- in the current profile; "Cancel" puts the playing sounds back to their own volumes;
-- "Credits" stores them too and asks for the credits once the options have closed.
local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
local small = { "__DEFAULT", 18, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
local push = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" }
local check = { "ui/check_off.png", "ui/check_on.png", "ui/check_off_over.png", "ui/check_on_over.png" }

local function OptionsButton(name, x, text, command, y)
    return Button({ name = name, x = x, y = y or 340, graphics = push, mask = "ui/button_mask.png",
                    sound = "sounds/click.ogg", rolloversound = "sounds/rollover.ogg", command = command,
                    Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = text, font = dark,
                           flags = kHAlignCenter + kVAlignCenter }) })
end

local function Level(name, y, text)
    return Group({
        Text({ name = name .. "label", x = 40, y = y, w = 160, h = 28, label = text, font = small,
               flags = kVAlignCenter }),
        Slider({ name = name, x = 200, y = y, w = 220, h = 28, hslider = true,
                 railtop = "ui/slider_rail_start.png", railmid = "ui/slider_rail.png",
                 railbot = "ui/slider_rail_end.png",
                 sliderimage = "ui/slider_thumb.png", sliderrollimage = "ui/slider_thumb_over.png" }),
    })
end

local function Switch(name, x, y, text, command)
    return Button({ name = name, type = kToggle, x = x, y = y, graphics = check, fit = true,
                    rolloversound = "sounds/rollover.ogg", command = command,
                    Text({ name = "label", x = 40, y = 0, w = 160, h = 32, label = text, font = small,
                           flags = kVAlignCenter }) })
end

MakeDialog({
    Window({ name = "optionslevel", x = kCenter, y = kCenter, w = 480, h = 400,
        Options({ name = "options", x = 0, y = 0, w = 480, h = 400,
            Text({ name = "title", x = 18, y = 12, w = 303, h = 36, font = light, label = "#Options",
                   flags = kHAlignCenter + kVAlignCenter }),
            Level("sfxlevelslider", 70, "#Effects"),
            Level("musiclevelslider", 114, "#Music"),
            Level("ambientlevelslider", 158, "#Ambience"),
            Switch("fullscreen", 40, 206, "#Full screen", function()
                local result = ToggleFullScreen()
                if result == 1 or result == 2 then
                    DisplayDialog({ "scripts/ok_full.lua", title = "#Display",
                                    body = "#The display could not be switched." })
                end
            end),
            Switch("muteall", 260, 206, "#Mute", function()
                ToggleSoundMute()
            end),
            Switch("systemcursor", 40, 250, "#System cursor", function()
                ToggleSystemCursor()
            end),
            -- The credits take the whole display and bind a "CloseMe" of their own: the
            -- options close first, and the entry that opened them shows the credits.
            OptionsButton("credits", 260, "#Credits", function()
                SaveVolumes()
                ModalReturn("credits")
                CloseMe()
            end, 246),
            Text({ name = "versiontext", x = 24, y = 300, w = 432, h = 28, font = small, label = "",
                   flags = kHAlignCenter + kVAlignCenter }),
            OptionsButton("ok", 60, "#OK", function()
                SaveVolumes()
                CloseMe()
            end),
            OptionsButton("cancel", 260, "#Cancel", function()
                RestoreVolumes()
                CloseMe()
            end),
        }),
    }),
})
