-- The study's in-game cut-scene, started by the flower's trigger over the running chapter: a
-- close-up of the flower on black fades in, the bloom grows, stays a moment, and the player
-- fades out. At the end the chapter's state "comics/inchapter.lua" becomes "finished" and the
-- trigger's script goes on. It shows only pictures of the chapter's own resource group.
return function()
    Comics_LayerCreate({name = "closeup", alpha = 0})
    Comics_SpriteCreate({layer = "closeup", name = "night", texture = "blackbg", kusecenter = true})
    Comics_SpriteCreate({layer = "closeup", name = "bloom", texture = "flower", x = 512, y = 384, slayer = 1})
    Comics_LayerAlpha("closeup", 1, 2.0, true)
    coroutine.yield()
    Comics_SpriteScale("bloom", 3, 2.0, true)
    coroutine.yield()
    Comics_Wait(500, true)
    coroutine.yield()
    Comics_Finish()
end
