-- The sample cut-scene before the first chapter: two scenes played in turn to the comics
-- theme. Each scene file returns the function that plays it, so it can wait for its tasks.
PlayMusic("theme_comics")
Comics_PushScene("comics/scene1.lua")
Comics_PushScene("comics/scene2.lua")
Comics_StartScenes()
Comics_Finish()
