-- The front end's first script. The game runs it in the window script's state at start-up;
-- the function it returns becomes the dialog coroutine: it shows the studio picture, the
-- coded logo and the title movie, then puts up the main menu, and puts it up again whenever
-- the game returns to the front end (a chapter left through the pause dialog's main menu, or
-- the game map played through). The menu asks a first player for a name itself
-- (scripts/check_user.lua).
return function()
    -- The front end's own level: the screen root alone.
    local frontEnd = GetWindowDepth()
    -- "splash" 0 in the configuration starts on the menu at once.
    if GetConfig("splash", "1") ~= "0" then
        SplashWindow({
            { pic = "images/splash/studio.png", up = 1, wait = 2, down = 1 },
            { ltype = 2, up = 0.5, down = 0.5 },
        })
        -- The title card: a short movie that shows the game's title from the strings file
        -- (its Flash texts, "FLASH_TITLE"), so it is played with its texts translated. A click
        -- or a key skips it.
        local style = gCurrentDefaultStyle
        SetDefaultStyle({ parent = style, translate = true })
        DisplaySplash("movies/title.swf")
        SetDefaultStyle(style)
    end
    while true do
        DoMainWindow("scripts/mainmenu.lua")
        -- A game started from the menu (which closed it) runs on levels of its own until the
        -- player is back.
        while GetWindowDepth() > frontEnd do
            WaitForMessage()
        end
    end
end
