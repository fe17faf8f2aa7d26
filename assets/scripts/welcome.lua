-- The welcome dialog: a panel in the middle of the screen. The caller's table (with its
-- title) is gDialogTable. Texts and buttons join the panel once those window types are
-- registered; until then only the panel is built.
local panel = {
    name = "welcome",
    x = kCenter, y = kCenter, w = 480, h = 240,
}
if Text ~= nil then
    table.insert(panel, Text({ name = "title", x = 0, y = 24, w = 480, h = 40,
                               text = "#" .. (gDialogTable.title or "") }))
end
if Button ~= nil then
    table.insert(panel, Button({ name = "ok", x = kCenter, y = 170, w = 160, h = 44,
                                 label = "#OK", command = function() CloseWindow(true) end }))
end
MakeDialog({ Window(panel) })
