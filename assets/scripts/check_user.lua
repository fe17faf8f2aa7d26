-- Run by the main menu on its first frame: a game without a player profile asks for one
-- (when the profile dialog is there; otherwise the menu goes on without it). "askprofile" 0
-- in the configuration skips the question.
if GetNumUsers() == 0 and GetConfig("askprofile", "1") ~= "0" then
    local dialog = "scripts/profiles.lua"
    if loadfile("assets/" .. dialog) then
        DoModal(dialog)
    else
        DebugOut("Main menu: " .. dialog .. " is missing; no profile is asked for")
    end
end
