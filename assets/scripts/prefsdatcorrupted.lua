-- Built by the main menu on its own level when the preferences did not match their checksum
-- record: the player is told, and the OK button closes the level.
local font = { "__DEFAULT", 20, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
MakeDialog({
    Window({ name = "prefscorrupted", x = 272, y = 224, w = 480, h = 320,
        Bitmap({ name = "panel", image = "ui/dialog_panel.png" }),
        Text({ name = "message", x = 30, y = 60, w = 420, h = 140, font = font,
               label = "prefs_corrupted_text", flags = kHAlignCenter + kVAlignCenter }),
        Button({ name = "ok", x = 160, y = 230, close = true,
                 graphics = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" },
                 Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = "ok", font = dark,
                        flags = kHAlignCenter + kVAlignCenter }) }),
    }),
})
