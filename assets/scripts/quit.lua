-- The quit confirmation: "Yes" ends the game (preferences and their record are written as the
-- game shuts down), "No" fades the dialog out.
local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
local small = { "__DEFAULT", 20, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
local push = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" }

local function QuitButton(name, x, text, command)
    return Button({ name = name, x = x, y = 168, graphics = push, mask = "ui/button_mask.png",
                    sound = "sounds/click.ogg", rolloversound = "sounds/rollover.ogg", command = command,
                    Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = text, font = dark,
                           flags = kHAlignCenter + kVAlignCenter }) })
end

MakeDialog({
    Window({ name = "quitlevel", x = kCenter, y = kCenter, w = 480, h = 240,
        Quit({ name = "quit", x = 0, y = 0, w = 480, h = 240,
            Text({ name = "title", x = 18, y = 12, w = 303, h = 36, font = light, label = "#Quit",
                   flags = kHAlignCenter + kVAlignCenter }),
            Text({ name = "question", x = 24, y = 80, w = 432, h = 60, font = small,
                   label = "#Do you want to leave the game?", flags = kHAlignCenter + kVAlignCenter }),
            QuitButton("yes", 60, "#Yes", function()
                CloseEverything()
            end),
            QuitButton("no", 260, "#No", function()
                CloseMe()
            end),
        }),
    }),
})
