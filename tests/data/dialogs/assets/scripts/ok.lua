-- A small dialog with one panel.
MakeDialog({
    Panel({ name = "okpanel", x = 0, y = 0, w = 200, h = 100 }),
})
