-- Scene 2: Hollow Reach at night. The cart drives in to the keeper's door and brakes, the storm
-- flashes over the point while the guide tells what happened, then sends the player inside.
return function()
    Comics_LayerCreate({name = "page", kusecenter = true})
    Comics_SpriteCreate({layer = "page", name = "page2", texture = "comics.page2", kusecenter = true})
    Comics_LayerCreate({name = "cart", x = -200, y = 590, slayer = 1})
    Comics_SpriteCreate({layer = "cart", name = "cart_body", texture = "comics.cart_body"})
    -- The storm's light over the sky of the top panel, out until a strike adds it to the page.
    Comics_LayerCreate({name = "storm", slayer = 2, kusecenter = true})
    Comics_SpriteCreate({layer = "storm", name = "storm_flash", texture = "comics.storm_flash", x = 30, y = 30,
                         alpha = 0, kusecenter = true})
    Comics_LayerMove("cart", 330, 590, 1.5, true)
    coroutine.yield()
    Comics_Intro1_CarBraking("cart", "cart_body", 30, 0.3, 0.2, 0.3, true)
    coroutine.yield()
    -- Six strikes every six seconds, so that no more than two thunders sound at once.
    Comics_Lightning_simple("storm_flash", 6.0, false)
    Comics_DialogCreate("guide", "comics_intro_2", "comics.portrait_guide", true)
    coroutine.yield()
    -- The storm ends where it stands: a strike still lit goes out with it.
    Task_StopByRunController("Lightning_simple")
    Comics_SpriteSetParams("storm_flash", 0, false)
    Comics_DialogCreate("guide", "comics_intro_3", "comics.portrait_guide", true)
    coroutine.yield()
    Comics_Finish()
end
