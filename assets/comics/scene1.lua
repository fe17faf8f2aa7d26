-- Scene 1: the bars slide out, the way to Hollow Reach at dusk fades in, the bars slide back for
-- the guide's caption (its lines are revealed by a black fader, which shows only on the black
-- bar), the guide speaks (a click shows the whole line, the next click closes the strip), and a
-- sparkle lights the setting sun.
return function()
    Comics_LayerCreate({name = "page", alpha = 0, kusecenter = true})
    Comics_SpriteCreate({layer = "page", name = "page1", texture = "comics.page1", kusecenter = true})
    BlackBarsAlpha(0, 1.5, false)
    Comics_LayerAlpha("page", 1, 1.0, true)
    coroutine.yield()
    BlackBarsAlpha(1, 1.5, true)
    coroutine.yield()
    Comics_DialogCreate("guide", "comics_intro_1", "comics.portrait_guide", true)
    coroutine.yield()
    Comics_ParticleCreate({layer = "page", name = "sparkle", luafile = "fx/sparkle.lua", x = 400, y = 90, slayer = 1})
    Comics_Wait(800, true)
    coroutine.yield()
    Comics_Finish()
end
