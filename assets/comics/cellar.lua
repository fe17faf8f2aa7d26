-- The cellar's in-game cut-scene, played over the room the first time the player comes down:
-- stones rattle down the old stair in waves (the stone fall) while the line says so, then they
-- stop. Its pictures are the chapter's own (the stones, the dialog strip's fader).
return function()
    Comics_LayerCreate({name = "rubble"})
    Comics_StoneFall("rubble", 1.2, false)
    PlaySound("puzzle_brick_fall")
    Comics_DialogCreate("player", "comics_cellar_1", "player_portrait", true)
    coroutine.yield()
    Task_StopByRunController("TStoneFall")
    Comics_Wait(800, true)
    coroutine.yield()
    Comics_Finish()
end
