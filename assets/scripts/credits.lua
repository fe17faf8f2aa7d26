-- The scrolling credits over the whole display; a press anywhere fades them to black and
-- closes them.
MakeDialog({
    Credits({ name = "credits", x = 0, y = 0, w = 1024, h = 768 }),
})
