-- The front end's first script. The game runs it in the window script's state at start-up;
-- the function it returns becomes the dialog coroutine: it puts up the welcome dialog, does
-- what the player chose there, and comes back to it whenever the game returns to the front
-- end (a chapter left through the pause dialog's main menu, or the game map played through).
return function()
    -- The front end's own level: the screen root alone.
    local frontEnd = GetWindowDepth()
    -- The first start asks for the player's name ("askprofile" 0 in the configuration skips it).
    if GetNumUsers() == 0 and GetConfig("askprofile", "1") ~= "0" then
        DisplayDialog({ "scripts/profiles.lua" })
    end
    while true do
        local choice = DisplayDialog({ "scripts/welcome.lua", title = "Hollow Clues" })
        if choice == "newgame" then
            NewGame()
        elseif choice == "continue" then
            LoadGame(GetCurrentUserSavedLevel())
        elseif choice == "ok" then
            DisplayDialog({ "scripts/widgetdemo.lua" })
        end
        -- A game started here (or from elsewhere, which closed the welcome dialog) runs on
        -- levels of its own until the player is back.
        while GetWindowDepth() > frontEnd do
            WaitForMessage()
        end
    end
end
