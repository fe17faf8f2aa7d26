-- The main menu's level: the title screen over the whole display. The menu draws its own
-- landscape and entries; its entries run the "mm_..._press.lua" scripts.
MakeDialog({
    MainMenu({ x = 0, y = 0, w = 1024, h = 768 }),
})
