-- The main menu's help entry: opens scripts/help.lua. Without that dialog the press is
-- logged and the menu stays as it is.
local dialog = "scripts/help.lua"
if loadfile("assets/" .. dialog) then
    DoModal(dialog)
else
    DebugOut("Main menu: " .. dialog .. " is missing; the help entry does nothing")
end
