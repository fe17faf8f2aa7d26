-- The last cut-scene, after the closing movie: the moonlit garden behind the study's door, where
-- the keeper waits by the old bell, and his two lines that close the story.
PlayMusic("theme_comics")
Comics_PushScene("comics/scene3.lua")
Comics_StartScenes()
Comics_Finish()
