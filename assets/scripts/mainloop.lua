-- The front end's first script. The game runs it in the window script's state at start-up;
-- the function it returns becomes the dialog coroutine, which puts up the welcome dialog
-- and waits until the player closes it.
return function()
    DisplayDialog({ "scripts/welcome.lua", title = "Velmora" })
end
