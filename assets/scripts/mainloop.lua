-- The front end's first script. The game runs it in the window script's state at start-up;
-- the function it returns becomes the dialog coroutine: it puts up the welcome dialog, then
-- the widget sample, and waits until the player closes them.
return function()
    DisplayDialog({ "scripts/welcome.lua", title = "Hollow Clues" })
    DisplayDialog({ "scripts/widgetdemo.lua" })
end
