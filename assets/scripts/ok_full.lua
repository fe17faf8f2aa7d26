-- The game's OK notice: the display could not switch between full screen and a window, or a
-- save was refused. The title and the body come from the caller's table (gDialogTable), and
-- one OK button closes it.
--     DisplayDialog({ "scripts/ok_full.lua", title = "#...", body = "#..." })
local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
local body = { "__DEFAULT", 20, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
MakeDialog({
    Window({ name = "ok_full_screen", x = kCenter, y = kCenter, w = 480, h = 320,
        Bitmap({ name = "panel", image = "ui/dialog_panel.png" }),
        Text({ name = "title", x = 24, y = 32, w = 432, h = 48, font = light,
               label = gDialogTable.title or "", flags = kHAlignCenter + kVAlignCenter }),
        Text({ name = "body", x = 40, y = 96, w = 400, h = 120, font = body,
               label = gDialogTable.body or "", flags = kHAlignCenter + kVAlignCenter }),
        Button({ name = "ok", x = 160, y = 240, close = true, default = true,
                 graphics = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" },
                 mask = "ui/button_mask.png", sound = "sounds/click.ogg",
                 rolloversound = "sounds/rollover.ogg",
                 Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = "ok", font = dark,
                        flags = kHAlignCenter + kVAlignCenter }) }),
    }),
})
