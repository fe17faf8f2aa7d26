-- The cross-sell dialog: up to seven advertised games (a description whose link runs the
-- entry's button), the publisher's site and two centred texts, filled from
-- "xsell/xsell.xml" by SetupXSell. Buttons and logos are given by the position of their
-- centre; SetupXSell moves them to their top-left corners.
-- Dark texts on a light panel, where the blue links read well too.
local font = { "__DEFAULT", 16, { 0.16, 0.1, 0.04, 1 } }
local heading = { "__DEFAULT", 24, { 0.36, 0.2, 0.06, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
local push = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" }

local function Caption(text)
    return Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = text, font = dark,
                  flags = kHAlignCenter + kVAlignCenter })
end

local box = { name = "xsell", x = kCenter, y = kCenter, w = 800, h = 600, autoexpand = true,
    Bitmap({ name = "panel", x = 0, y = 0, image = "ui/xsell_panel.png" }),
    Text({ name = "centertext1", x = 0, y = 16, w = 800, h = 32, font = heading,
           flags = kHAlignCenter + kVAlignCenter }),
    Text({ name = "centertext2", x = 0, y = 52, w = 800, h = 24, font = font,
           flags = kHAlignCenter + kVAlignCenter }),
}
for n = 1, 7 do
    local top = 92 + (n - 1) * 60
    table.insert(box, Text({ name = "descrip" .. n, x = 32, y = top, w = 560, h = 52, font = font }))
    table.insert(box, Button({ name = "xsellbutton" .. n, x = 700, y = top + 26, graphics = push,
                               command = function() LaunchGameLink(n) end, Caption("#Visit") }))
end
table.insert(box, Bitmap({ name = "sitelogo", x = 80, y = 540, image = "ui/emblem.png", alpha = true }))
table.insert(box, Button({ name = "gamesite", x = 400, y = 556, graphics = push,
                           command = function() LaunchGameLink(0) end, Caption("#Our games") }))
-- Not one of the windows SetupXSell places by their centre: given by its top-left corner, in
-- line with the site's button.
table.insert(box, Button({ name = "close", x = 560, y = 534, graphics = push, close = true, default = true,
                           cancel = true, Caption("#Close") }))

MakeDialog({ XSellWindow(box) })
SetupXSell()
