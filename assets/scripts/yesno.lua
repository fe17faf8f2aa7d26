-- A question answered "Yes" or "No": the title and the question come from the caller's table
-- (gDialogTable); the dialog returns "yes" or "no". "No" is the default and also answers
-- Escape, so a hasty key never says yes.
--     if DisplayDialog({ "scripts/yesno.lua", title = "#...", body = "#..." }) == "yes" then ... end
local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
local body = { "__DEFAULT", 20, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
local push = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" }

local function Answer(name, x, text, extra)
    local button = { name = name, x = x, y = 240, graphics = push, mask = "ui/button_mask.png",
                     sound = "sounds/click.ogg", rolloversound = "sounds/rollover.ogg",
                     command = function()
                         CloseWindow(name)
                     end,
                     Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = text, font = dark,
                            flags = kHAlignCenter + kVAlignCenter }) }
    for key, value in pairs(extra or {}) do
        button[key] = value
    end
    return Button(button)
end

MakeDialog({
    Window({ name = "yesno", x = kCenter, y = kCenter, w = 480, h = 320,
        Bitmap({ name = "panel", image = "ui/dialog_panel.png" }),
        Text({ name = "title", x = 24, y = 32, w = 432, h = 48, font = light,
               label = gDialogTable.title or "", flags = kHAlignCenter + kVAlignCenter }),
        Text({ name = "body", x = 40, y = 96, w = 400, h = 120, font = body,
               label = gDialogTable.body or "", flags = kHAlignCenter + kVAlignCenter }),
        Answer("yes", 60, "#Yes"),
        Answer("no", 260, "#No", { default = true, cancel = true }),
    }),
})
