-- The game's command script, loaded once into the script commander's state when the game
-- starts. It only defines: the names of the input blocks and the functions the program calls
-- by running Lua text in this state. With the configuration value "scripttrace" on, each
-- function writes its call to the log; those the sample chapter needs then do their work, the
-- others do nothing else yet.

-- The input blocks, by the names the program's block counters know.
kSceneChanging = "kSceneChanging"
kHintButton = "kHintButton"
kItemPicking = "kItemPicking"
kInventory = "kInventory"
kPauseMenu = "kPauseMenu"

-- One argument as it would be written in Lua: strings quoted, tables with their entries in
-- key order (one level deep), everything else through tostring.
local function ShowArgument(value)
    if type(value) == "string" then
        return string.format("%q", value)
    end
    if type(value) ~= "table" then
        return tostring(value)
    end
    local keys = {}
    for key in pairs(value) do
        table.insert(keys, key)
    end
    table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
    local entries = {}
    for _, key in ipairs(keys) do
        local entry = value[key]
        local shown = type(entry) == "table" and "{...}" or ShowArgument(entry)
        table.insert(entries, "[" .. ShowArgument(key) .. "]=" .. shown)
    end
    return "{" .. table.concat(entries, ",") .. "}"
end

-- Writes "Name(arg1,arg2,...)" to the log when "scripttrace" is on (a normal run prints
-- nothing). The count is taken from select, so trailing nil arguments are shown too.
local function LogCall(name, ...)
    if not (IsEnabled and IsEnabled("scripttrace")) then
        return
    end
    local shown = {}
    for i = 1, select("#", ...) do
        shown[i] = ShowArgument((select(i, ...)))
    end
    print(name .. "(" .. table.concat(shown, ",") .. ")")
end

-- A "Quit" message, and the front end's quit to the main menu: the task functions' "Quit"
-- ends the chapter (until it is bound, the call is only logged).
function QuitGame(...)
    LogCall("QuitGame", ...)
    if Quit then
        Quit()
    end
end

-- The room list: move to a room. The room list takes no clicks while the room changes.
function FadeAndSetScene(room, ...)
    LogCall("FadeAndSetScene", room, ...)
    AddBlock(kSceneChanging)
    SetScene(room)
    RemoveBlock(kSceneChanging)
end

-- A found object is struck off its card, loses its hint and shine, and leaves the room.
local function TakeFoundObject(card, object)
    HideClueImage(card, object)
    RemoveClueHint(card, object)
    HideObjectAndDisableClickZone(object)
end

-- A hidden object found: card, object, texture name, object x, y, card x, y.
function GrObjectPickUp(card, object, ...)
    LogCall("GrObjectPickUp", card, object, ...)
    TakeFoundObject(card, object)
    SaveAll()
end

-- What the script remembers of the chapter being played. The Lua state outlives a chapter, so
-- the memory goes with the chapter's task functions ("PickUpWindow" among them), which the game
-- binds anew for every chapter it opens: under another binding the memory starts afresh.
local chapterMemory, chapterMemoryBinding = nil, nil
local function ChapterMemory()
    if chapterMemoryBinding ~= PickUpWindow or not chapterMemory then
        chapterMemory = { pickUpWindows = {}, ambiences = {} }
        chapterMemoryBinding = PickUpWindow
    end
    return chapterMemory
end

-- An item on its way to the bag: from the find of its green object until the pick-up window has
-- handed it over, the chapter state "pickup.<object>" holds the item's name. It is saved with
-- the chapter, so a game closed while the window shows offers the item again on Continue. The
-- windows showing now are remembered by item, with their objects.
local function PickUpStateOf(object)
    return "pickup." .. object
end

-- The pick-up window for the object's item; the caller's script waits until it has gone.
local function ShowPickUpWindow(object, item)
    ChapterMemory().pickUpWindows[item] = object
    GoingToTakeItem(object)
    PickUpWindow(object, true)
    coroutine.yield()
end

-- A green object found: card, object, texture name, inventory name, object x, y, card x, y.
-- As a hidden object; then the pick-up window shows the item, and once it has faded out the
-- item goes into the inventory.
function GreenObjectPickUp(card, object, texture, item, ...)
    LogCall("GreenObjectPickUp", card, object, texture, item, ...)
    TakeFoundObject(card, object)
    SetGlobalStateSilent(PickUpStateOf(object), item)
    GoingToTakeItem(object)
    SaveAll()
    ShowPickUpWindow(object, item)
end

-- A clue card picked up: object, texture name, button texture name, object x, y, card x, y.
-- The card leaves the room and becomes the active clue, open; from then on the hints and
-- shines offer the objects it lists.
function RedObjectPickUp(card, ...)
    LogCall("RedObjectPickUp", card, ...)
    HideObjectAndDisableClickZone(card)
    SetActiveClue(card, true)
    SetActiveClueHint(card, true)
    SaveAll()
end

-- A sparkle on the room screen at (x, y); the effect ends by itself after about one and a half
-- seconds, and the next one takes over its name.
local function Sparkle(x, y)
    FXGS_ParticleCreate("hint_sparkle", "fx/sparkle.lua", x, y)
end

-- The hint button's two kinds of hint: id, 94, 45, x, y (and the picture's name).
function Hint1(...)
    LogCall("Hint1", ...)
    local _, _, _, x, y = ...
    Sparkle(x, y)
end
function Hint2(...)
    LogCall("Hint2", ...)
    local _, _, _, x, y = ...
    Sparkle(x, y)
end

-- The shine button: room, id, x, y.
function Shine1(...)
    LogCall("Shine1", ...)
    local _, _, x, y = ...
    Sparkle(x, y)
end

-- The clue card view, when a card is complete, and the chapter's loader on Continue: the number
-- of green objects and the table of their names (which ends with an empty name). Each object
-- whose item is still on its way to the bag, with no window showing it, gets its pick-up window
-- now, one after the other; items already handed over are left alone.
function PickUpWindowScript(count, names, ...)
    LogCall("PickUpWindowScript", count, names, ...)
    for i = 1, count do
        local object = names[i]
        local item = type(object) == "string" and GetGlobalState(PickUpStateOf(object), "") or ""
        if item ~= "" and not ChapterMemory().pickUpWindows[item] then
            ShowPickUpWindow(object, item)
        end
    end
end

-- The pick-up window: an item went into the inventory, which is saved at once.
function NotifyItemPicked(item, ...)
    LogCall("NotifyItemPicked", item, ...)
    local windows = ChapterMemory().pickUpWindows
    local object = windows[item]
    if object then
        windows[item] = nil
        FlushGlobalState(PickUpStateOf(object))
    end
    SaveAll()
end

-- An item a puzzle gives (the claw machine's prize, the shooting gallery's handle): the room
-- object it stands for, its picture and its place on the screen. The item of that object's
-- green object goes into the inventory.
local puzzleItems = { ["bg1.handle.grobj"] = "handle" }
function PickUpItem3(object, ...)
    LogCall("PickUpItem3", object, ...)
    local item = puzzleItems[object]
    if item then
        AddItemToInventory(item)
    end
end

-- A room's music and ambience, from the trigger every room has on its entry: a track or an
-- ambience already playing in the chapter goes on; "" stops it.
function RoomSounds(music, ambience)
    LogCall("RoomSounds", music, ambience)
    local memory = ChapterMemory()
    if memory.music ~= music then
        memory.music = music
        if music == "" then
            StopMusic()
        else
            PlayMusic(music)
        end
    end
    if memory.ambience ~= ambience then
        memory.ambience = ambience
        -- An ambience is set going once per chapter; playing one stops the others.
        if ambience ~= "" and not memory.ambiences[ambience] then
            memory.ambiences[ambience] = true
            InitAmbient(ambience)
        end
        PlayAmbient(ambience)
    end
end

-- A cut-scene over the room, played to its end; it stops the music, which then comes back.
-- Run from a trigger on its own coroutine, so it may wait.
function RoomCutScene(file)
    LogCall("RoomCutScene", file)
    Comics(file, true)
    coroutine.yield()
    local music = ChapterMemory().music
    if music and music ~= "" then
        PlayMusic(music)
    end
end

-- The hall's first visit: a welcome message on the sliding board, then a tutorial pop-up whose
-- arrow points at the candle; each waits until the player has seen it. A player who has left
-- the hall while the message showed gets no arrow pointing at a candle that is not there. Run
-- from the hall's trigger on its own coroutine, so it may wait (never inside pcall).
function HallTutorial()
    if GetGlobalState("tutorial.hall", "") == "done" then
        return
    end
    Overlay_Message("msg_hall_welcome", 2000, true)
    coroutine.yield()
    if GetGlobalState("player.location", "") ~= "hall" then
        SetGlobalState("tutorial.hall", "done")
        return
    end
    PopUpTutorial("tut_hall_candle", 320, 435, true)
    coroutine.yield()
    SetGlobalState("tutorial.hall", "done")
end

-- The study's first visit: the message panel slides in and tells two lines, each waiting for
-- the player's click, then slides out. Run from the study's trigger on its own coroutine.
function StudyStory()
    if GetGlobalState("story.study", "") == "told" then
        return
    end
    Wide_FX(true)
    Wide_FX_ResumeText("story_study_1")
    coroutine.yield()
    Wide_FX_ResumeText("story_study_2")
    coroutine.yield()
    Wide_FX(false)
    SetGlobalState("story.study", "told")
end

-- The puzzle room's supply shelf, for the two tables of pieces: it lays out on each table the
-- pieces the scripts make available that are not there yet (one already laid out or placed
-- keeps its state), and puts into the bag the dream table's three loose pieces that are neither
-- in the bag nor on that table. The table's own three loose pieces lie on the puzzle room's
-- floor, under other names, so neither table can take the other's.
local function LayOutPieces(prefix, pieces)
    for _, piece in ipairs(pieces) do
        local state = prefix .. piece .. ".state"
        local value = GetGlobalState(state, "")
        if value == "" or value == "0" then
            SetGlobalState(state, "1")
        end
    end
end
function ShelfLaysOutPieces()
    LayOutPieces("bg3.puzzle.piece.", { 1, 2, 4, 5, 6, 7, 9, 10, 11, 12 })
    LayOutPieces("bg2.puzzle.piece.", { 1, 2, 4, 5, 7, 8, 10 })
    local loose = { { item = "dream_puzzle1", piece = 3 }, { item = "dream_puzzle2", piece = 6 },
                    { item = "dream_puzzle3", piece = 9 } }
    for _, entry in ipairs(loose) do
        local onTable = GetGlobalState("bg2.puzzle.piece." .. entry.piece .. ".state", "")
        if (onTable == "" or onTable == "0") and not IsItemInInventory(entry.item) then
            AddItemToInventory(entry.item)
        end
    end
end

-- Whether a global state holds a value. The room files' scripts compare through this: the
-- XML reader splits element text at "=" and drops the quotes of a word that starts with a
-- double quote, so scripts written in room files use single quotes and no "==" or "~=".
function GlobalStateIs(name, value)
    return GetGlobalState(name, "") == value
end
