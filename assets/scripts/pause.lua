-- The pause dialog over a running chapter. The game's sounds and ambience pause as it opens;
-- its body slides down, the room dims behind it (the veil is the pause bar the dialog fades in),
-- and the effects and music volumes, full screen and mute can be changed. "Resume" slides it away
-- (the sounds come back once it has gone); "Main menu" leaves the chapter (its progress is saved)
-- for the main menu.
if PauseAllSound ~= nil then
    PauseAllSound(true)
end

local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
local small = { "__DEFAULT", 18, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
local push = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" }
local check = { "ui/check_off.png", "ui/check_on.png", "ui/check_off_over.png", "ui/check_on_over.png" }

local function PauseButton(name, x, text, command)
    return Button({ name = name, x = x, y = 240, graphics = push, mask = "ui/button_mask.png",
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

local function Switch(name, x, text, command)
    return Button({ name = name, type = kToggle, x = x, y = 176, graphics = check, fit = true,
                    rolloversound = "sounds/rollover.ogg", command = command,
                    Text({ name = "label", x = 40, y = 0, w = 140, h = 32, label = text, font = small,
                           flags = kVAlignCenter }) })
end

MakeDialog({
    Window({ name = "pauselevel", x = 0, y = 0, w = 1024, h = 768,
        Bitmap({ name = "poloska pausi", x = 0, y = 0, image = "ui/dim.png", autoscale = true }),
        Bitmap({ name = "pausepanel", x = 272, y = 224, image = "ui/dialog_panel.png",
            PauseMenu({ name = "pause", x = 0, y = 0, w = 480, h = 320,
                Text({ name = "title", x = 18, y = 12, w = 444, h = 40, font = light, label = "#Paused",
                       flags = kHAlignCenter + kVAlignCenter }),
                Level("sfxlevelslider", 72, "#Effects"),
                Level("musiclevelslider", 120, "#Music"),
                Switch("fullscreen", 40, "#Full screen", function()
                    local result = ToggleFullScreen()
                    if result == 1 or result == 2 then
                        DisplayDialog({ "scripts/ok_full.lua", title = "#Display",
                                        body = "#The display could not be switched." })
                    end
                end),
                Switch("muteall", 260, "#Mute", function()
                    ToggleSoundMute()
                end),
                PauseButton("resume", 60, "#Resume", function()
                    SaveVolumes()
                    CloseMe()
                end),
                PauseButton("mainmenu", 260, "#Main menu", function()
                    SaveVolumes()
                    QuitToMainMenu()
                end),
            }),
        }),
    }),
})
