-- Scene 3: the bars slide out, the garden fades in, the bars slide back for the keeper's captions
-- (each stands on the black bar, as the intro's do), the keeper speaks twice, and the page fades
-- out.
return function()
    Comics_LayerCreate({name = "page", alpha = 0, kusecenter = true})
    Comics_SpriteCreate({layer = "page", name = "page3", texture = "comics.page3", kusecenter = true})
    BlackBarsAlpha(0, 1.5, false)
    Comics_LayerAlpha("page", 1, 1.0, true)
    coroutine.yield()
    BlackBarsAlpha(1, 1.5, true)
    coroutine.yield()
    Comics_DialogCreate("keeper", "comics_outro_1", "comics.portrait_keeper", true)
    coroutine.yield()
    Comics_DialogCreate("keeper", "comics_outro_2", "comics.portrait_keeper", true)
    coroutine.yield()
    Comics_LayerAlpha("page", 0, 1.0, true)
    coroutine.yield()
    Comics_Finish()
end
