-- The main menu's profiles entry: opens scripts/profiles.lua. Without that dialog the press is
-- logged and the menu stays as it is.
local dialog = "scripts/profiles.lua"
if loadfile("assets/" .. dialog) then
    DoModal(dialog)
else
    DebugOut("Main menu: " .. dialog .. " is missing; the profiles entry does nothing")
end
