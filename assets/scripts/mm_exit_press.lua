-- The main menu's exit entry: opens scripts/quit.lua. Without that dialog the press is
-- logged and the menu stays as it is.
local dialog = "scripts/quit.lua"
if loadfile("assets/" .. dialog) then
    DoModal(dialog)
else
    DebugOut("Main menu: " .. dialog .. " is missing; the exit entry does nothing")
end
