-- The main menu's options entry: opens scripts/options.lua, and the credits when the options
-- were left through their "Credits" button. Without the dialog the press is logged and the
-- menu stays as it is.
local dialog = "scripts/options.lua"
if loadfile("assets/" .. dialog) then
    if DoModal(dialog) == "credits" then
        DoModal("scripts/credits.lua")
    end
else
    DebugOut("Main menu: " .. dialog .. " is missing; the options entry does nothing")
end
