-- The main menu's play entry: the saved level of the current player, or a new game.
if CurrentUserHasSave() then
    LoadGame(GetCurrentUserSavedLevel())
else
    NewGame()
end
