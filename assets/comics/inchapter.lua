-- The study's in-game cut-scene, started by the flower's trigger over the running chapter: the
-- room stays in sight while the bloom grows in a close-up over it, then the keeper's face drifts
-- across in its light (a flying picture) and the line says what the player sees; the player
-- fades out. At the end the chapter's state "comics/inchapter.lua" becomes "finished" and the
-- trigger's script goes on. It shows only pictures of the chapter's own resource group.
return function()
    Comics_LayerCreate({name = "closeup", alpha = 0})
    Comics_SpriteCreate({layer = "closeup", name = "bloom", texture = "flower", x = 512, y = 384, slayer = 1})
    Comics_LayerAlpha("closeup", 1, 2.0, true)
    coroutine.yield()
    Comics_SpriteScale("bloom", 3, 2.0, true)
    coroutine.yield()
    Comics_SpriteCreate({layer = "closeup", name = "vision", texture = "keeper_vision", x = 1024, y = 300,
                         alpha = 0, slayer = 2})
    Comics_TaleVision("vision", 3.0, 120, false)
    Comics_DialogCreate("keeper", "comics_flower_1", "keeper_portrait", true)
    coroutine.yield()
    Comics_Wait(500, true)
    coroutine.yield()
    Comics_Finish()
end
