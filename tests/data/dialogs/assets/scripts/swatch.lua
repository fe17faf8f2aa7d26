-- A blue panel in the middle of the screen with a red square inside.
MakeDialog({
    Swatch({ name = "panel", x = kCenter, y = kCenter, w = 200, h = 100, color = { 0, 0, 1, 1 },
        Swatch({ name = "inner", x = 10, y = 10, w = 50, h = 30, color = { 1, 0, 0, 1 } }),
    }),
})
