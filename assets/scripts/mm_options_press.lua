-- The main menu's options entry: opens scripts/options.lua. Without that dialog the press is
-- logged and the menu stays as it is.
local dialog = "scripts/options.lua"
if loadfile("assets/" .. dialog) then
    DoModal(dialog)
else
    DebugOut("Main menu: " .. dialog .. " is missing; the options entry does nothing")
end
