-- The pause dialog over a running chapter: "Resume" closes it and play goes on; "Main menu"
-- leaves the chapter (its progress is saved) for the welcome dialog.
local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
local push = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" }

local function PauseButton(name, x, text, extra)
    local button = { name = name, x = x, y = 240, graphics = push, mask = "ui/button_mask.png",
                     sound = "sounds/click.ogg", rolloversound = "sounds/rollover.ogg",
                     Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = text, font = dark,
                            flags = kHAlignCenter + kVAlignCenter }) }
    for key, value in pairs(extra or {}) do
        button[key] = value
    end
    return Button(button)
end

MakeDialog({
    Window({ name = "pause", x = kCenter, y = kCenter, w = 480, h = 320,
        Bitmap({ name = "panel", image = "ui/dialog_panel.png" }),
        Text({ name = "title", x = 0, y = 80, w = 480, h = 48, font = light, label = "#Paused",
               flags = kHAlignCenter + kVAlignCenter }),
        PauseButton("resume", 60, "#Resume", { close = true, default = true }),
        PauseButton("mainmenu", 260, "#Main menu", {
            command = function()
                QuitToMainMenu()
            end }),
    }),
})
