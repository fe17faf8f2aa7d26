-- The pause shown while the game is in the background outside a chapter (the front end, a
-- cut-scene, a loading screen): a dimmed screen with a notice. The game takes it away when it
-- comes back to the front.
local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
MakeDialog({
    Window({ name = "pause_without_menu", x = 0, y = 0, w = 1024, h = 768,
        Text({ name = "title", x = 0, y = 360, w = 1024, h = 48, font = light, label = "#Paused",
               flags = kHAlignCenter + kVAlignCenter }),
    }),
})
