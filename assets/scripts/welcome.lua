-- The welcome dialog: the dialog picture with the game's title, the player chosen in the
-- profile dialog (gPlayerName, shown as text), "New game", "Continue" (only
-- when the player has a saved level) and a button that goes on to the widget sample. The
-- caller's table (with its title) is gDialogTable; the dialog returns the name of the button
-- that closed it ("newgame", "continue" or "ok").
local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
local small = { "__DEFAULT", 18, { 1, 0.93, 0.8, 1 } }
local push = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" }

local function WelcomeButton(name, x, y, text, extra)
    local button = { name = name, x = x, y = y, close = true, graphics = push, mask = "ui/button_mask.png",
                     sound = "sounds/click.ogg", rolloversound = "sounds/rollover.ogg",
                     Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = text, font = dark,
                            flags = kHAlignCenter + kVAlignCenter }) }
    for key, value in pairs(extra or {}) do
        button[key] = value
    end
    return Button(button)
end

local buttons = {
    WelcomeButton("newgame", 60, 200, "#New game", { default = true }),
    WelcomeButton("ok", 160, 256, "#Widgets"),
}
if CurrentUserHasSave() then
    table.insert(buttons, WelcomeButton("continue", 260, 200, "#Continue"))
end

MakeDialog({
    Window({ name = "welcome", x = kCenter, y = kCenter, w = 480, h = 320,
        Bitmap({ name = "panel", image = "ui/dialog_panel.png" }),
        Bitmap({ name = "emblem", x = 208, y = 24, image = "ui/emblem.png", alpha = true }),
        Text({ name = "title", x = 0, y = 130, w = 480, h = 48, font = light,
               label = "#" .. (gDialogTable.title or ""), flags = kHAlignCenter + kVAlignCenter }),
        Text({ name = "player", x = 0, y = 172, w = 480, h = 26, font = small,
               label = gPlayerName and ("#Welcome, " .. ShownName(gPlayerName)) or "", flags = kHAlignCenter + kVAlignCenter }),
        Group(buttons),
    }),
})
