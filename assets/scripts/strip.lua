-- A comic strip over the whole display, played from comics/strip.xml; a press anywhere closes
-- it.
MakeDialog({
    Comics({ name = "strip", x = 0, y = 0, w = 1024, h = 768, comics = "comics/strip.xml" }),
})
