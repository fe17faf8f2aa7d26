-- The pause shown while the game is in the background outside a chapter (the front end, a
-- cut-scene, a loading screen): the screen dimmed under a veil and a notice on a plate of its own,
-- so it never reads as part of a dialog left open below. The game takes it away when it comes
-- back to the front.
local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
MakeDialog({
    Window({ name = "pause_without_menu", x = 0, y = 0, w = 1024, h = 768,
        Bitmap({ name = "veil", x = 0, y = 0, image = "ui/dim.png", autoscale = true }),
        Bitmap({ name = "plate", x = 352, y = 352, image = "ui/pause_plate.png" }),
        Text({ name = "title", x = 352, y = 352, w = 320, h = 64, font = light, label = "#Paused",
               flags = kHAlignCenter + kVAlignCenter }),
    }),
})
