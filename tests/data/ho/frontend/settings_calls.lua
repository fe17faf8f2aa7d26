-- Calls each of the settings' 20 Lua functions and keeps what they return, in order, as
-- "what=value" texts in the global table `results`.
results = {}
local function keep(what, value)
    results[#results + 1] = what .. "=" .. tostring(value)
end

keep("users", GetNumUsers())
CreateNewUser("O'Brien <b>")
CreateNewUser("Zoë")
keep("users", GetNumUsers())
keep("current", GetCurrentUser())
keep("in use", IsNameInUse("O'Brien <b>"))
keep("in use lower", IsNameInUse("o'brien <b>"))

SetCurrentUser(1)
ChangeCurrentUserName("Zoë «2»")
keep("renamed", IsNameInUse("Zoë «2»"))
DeleteUser(1)
keep("users", GetNumUsers())

SetCurrentGameMode(1)
LogHighScore(1200, true, true)
keep("earned", NumEarnedMedals())
keep("to submit", NumMedalsToSubmit())
keep("medal", GetMedalName(0))
keep("kind", GetMedalType(0))
keep("kind", GetMedalType(1))
keep("mode", GetMedalGameMode(1))
keep("data", GetMedalGameData(1))
keep("mode name", GetQZGameModeName(0))
keep("medal name", GetQZMedalName(1))

ToggleSoundMute()
ToggleSystemCursor()
QuitToMainMenu()
keep("done", true)
