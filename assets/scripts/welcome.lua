-- The welcome dialog: the dialog picture with the game's title and a button that goes on to
-- the widget sample. The caller's table (with its title) is gDialogTable.
local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
MakeDialog({
    Window({ name = "welcome", x = kCenter, y = kCenter, w = 480, h = 320,
        Bitmap({ name = "panel", image = "ui/dialog_panel.png" }),
        Bitmap({ name = "emblem", x = 208, y = 40, image = "ui/emblem.png", alpha = true }),
        Text({ name = "title", x = 0, y = 150, w = 480, h = 48, font = light,
               label = "#" .. (gDialogTable.title or ""), flags = kHAlignCenter + kVAlignCenter }),
        Button({ name = "ok", x = 160, y = 240, close = true, default = true,
                 graphics = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" },
                 mask = "ui/button_mask.png", sound = "sounds/click.ogg",
                 rolloversound = "sounds/rollover.ogg",
                 Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = "#Begin", font = dark,
                        flags = kHAlignCenter + kVAlignCenter }) }),
    }),
})
