-- Run by the main menu on its first frame: a game without a current player profile asks who
-- plays (when the profile dialog is there; otherwise the menu goes on without it). That is a
-- first start, and also a start whose stored choice names no profile (a profile a crash left
-- unchosen): the settings then read the current profile as -1. "askprofile" 0 in the
-- configuration skips the question.
if GetCurrentUser() < 0 and GetConfig("askprofile", "1") ~= "0" then
    local dialog = "scripts/profiles.lua"
    if loadfile("assets/" .. dialog) then
        DoModal(dialog)
    else
        DebugOut("Main menu: " .. dialog .. " is missing; no profile is asked for")
    end
end
