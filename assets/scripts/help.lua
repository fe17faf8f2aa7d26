-- The help screen over the whole display: three pages paged with its own buttons; its close
-- button fades it to black and closes it.
MakeDialog({
    Help({ name = "help", x = 0, y = 0, w = 1024, h = 768 }),
})
