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

-- The room list, the doors and the arrows: move to a room. The room screen fades to black, the
-- room changes and the new one fades in; the room list takes no clicks meanwhile, and a second
-- way taken while the room changes is not taken.
function FadeAndSetScene(room, ...)
    LogCall("FadeAndSetScene", room, ...)
    if IsBlocked(kSceneChanging) then
        return
    end
    AddBlock(kSceneChanging)
    GameScreenFade(1, true)
    coroutine.yield()
    SetScene(room)
    GameScreenFade(0, true)
    coroutine.yield()
    RemoveBlock(kSceneChanging)
end

-- A found object is struck off its card, loses its hint and shine, and leaves the room.
local function TakeFoundObject(card, object)
    HideClueImage(card, object)
    RemoveClueHint(card, object)
    HideObjectAndDisableClickZone(object)
end

-- A found object's picture flies from where it lay to its card over the HUD, shrinking, and
-- goes; the script waits for the flight.
local function FlyToCard(object, texture, x, y, cardX, cardY)
    if texture == nil or texture == "" then
        return
    end
    local name = "found." .. object
    FXGUI_SpriteCreate(name, texture, x, y, 1, false)
    FXGUI_SpriteScale(name, 0.4, 1.2, false)
    FXGUI_SpriteMove(name, cardX, cardY, 0.5, true)
    coroutine.yield()
    FXGUI_SpriteRemove(name)
end

-- A hidden object found: card, object, texture name, object x, y, card x, y.
function GrObjectPickUp(card, object, texture, x, y, cardX, cardY, ...)
    LogCall("GrObjectPickUp", card, object, texture, x, y, cardX, cardY, ...)
    TakeFoundObject(card, object)
    SaveAll()
    FlyToCard(object, texture, x, y, cardX, cardY)
end

-- What the script remembers of the chapter being played. The Lua state outlives a chapter, so
-- the memory goes with the chapter's task functions ("PickUpWindow" among them), which the game
-- binds anew for every chapter it opens: under another binding the memory starts afresh.
local chapterMemory, chapterMemoryBinding = nil, nil
local function ChapterMemory()
    if chapterMemoryBinding ~= PickUpWindow or not chapterMemory then
        chapterMemory = { pickUpWindows = {}, ambiences = {}, hallCandleTipShown = false }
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
    -- The hall's first visit goes on once its card is taken: a candle to click.
    if card == "card1" then
        HallCandleTip()
    end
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

-- The hall's first visit: a welcome message on the sliding board, then tutorial pop-ups; each
-- waits until the player has seen it. A find counts only once its clue card has been taken, so
-- the first tip's arrow points at the card lying on the floor and says to pick it up first; once
-- the card is taken, whenever that is, a second tip shows a candle to click (a player who took
-- the card while the message showed is shown the candle at once). A player who has left the
-- hall while the message showed gets no arrow pointing at a card or a candle that is not there.
-- "tutorial.hall" keeps the way through a save: "" before the welcome, "card" until the candle's
-- tip comes, "candle" while it shows, "done" after; a game left while the candle's tip showed
-- shows it again when it is continued. Run from the hall's trigger on its own coroutine, so it
-- may wait (never inside pcall).
function HallTutorial()
    if GetGlobalState("tutorial.hall", "") == "" then
        Overlay_Message("msg_hall_welcome", 2000, true)
        coroutine.yield()
        if GetGlobalState("player.location", "") ~= "hall" then
            SetGlobalState("tutorial.hall", "done")
            return
        end
        -- From here the card's pick-up brings the candle's tip.
        SetGlobalState("tutorial.hall", "card")
        if not IsCardOpen("card1") then
            PopUpTutorial("tut_hall_card", 242, 599, true)
            coroutine.yield()
        end
    end
    -- The card was taken before the candle's tip could come (during the welcome, or before the
    -- game was saved and left), or the game was left while the tip showed.
    if IsCardOpen("card1") then
        HallCandleTip()
    end
end

-- The hall's tip that points at a candle to click, when the card's tip has been shown and the
-- card is taken (from the card's pick-up, or from HallTutorial). A loaded "candle" is a tip the
-- player never saw through, so it comes again, though only once in a chapter's run: the step
-- reads "candle" from the moment it shows. It waits until the player has seen it.
function HallCandleTip()
    local step = GetGlobalState("tutorial.hall", "")
    local memory = ChapterMemory()
    if memory.hallCandleTipShown or (step ~= "card" and step ~= "candle") then
        return
    end
    memory.hallCandleTipShown = true
    SetGlobalState("tutorial.hall", "candle")
    PopUpTutorial("tut_hall_candle", 320, 435, true)
    coroutine.yield()
    SetGlobalState("tutorial.hall", "done")
end

-- The study's first visit: the message panel slides in and tells the keeper's story, each line
-- waiting for the player's click, then slides out. Run from the study's trigger on its own
-- coroutine.
function StudyStory()
    if GetGlobalState("story.study", "") == "told" then
        return
    end
    Wide_FX(true)
    for _, line in ipairs({ "story_study_1", "story_study_2", "story_study_3" }) do
        Wide_FX_ResumeText(line)
        coroutine.yield()
    end
    Wide_FX(false)
    SetGlobalState("story.study", "told")
end

-- The hall's lantern lit with the study's matches, whichever was used on the other: both leave
-- the bag and the lit lantern comes in their place (once: a lantern already lit stays so).
function LightLantern()
    ClearHand()
    if not IsItemInInventory("lantern") then
        return
    end
    RemoveObjectFromInventory("lantern")
    RemoveObjectFromInventory("matches")
    AddItemToInventory("lit_lantern")
    PlaySound("torch_ignite")
    SaveAll()
    Overlay_Message("msg_lantern_lit", 3000, false)
end

-- The cellar's hook with an item in the hand: the lit lantern hangs there and lights the room;
-- anything else is only looked at.
function HangLantern()
    if CheckItemInHand("lit_lantern") then
        ClearHand()
        RemoveObjectFromInventory("lit_lantern")
        SetState("lamp_hook", "lit")
        SetAchievement("cellar", "cellar_lit")
        SaveAll()
    elseif CheckItemInHand("lantern") then
        Overlay_Message("msg_lantern_unlit", 3000, false)
    else
        Overlay_Message("msg_cellar_hook", 3000, false)
    end
end

-- The lantern on its hook: the cellar's lit backdrop replaces the dark one, the flashlight goes
-- out and the keeper's note can be seen.
function CellarLit()
    Scene_NewBG("cellar", "cellar_lit_bg")
    Scene_Fonarik("cellar", false)
    ShowPic("hung_lantern_pic")
    ShowPic("cellar_note_pic")
    SetGlobalState("cellar.light", "on")
end

-- Entering the cellar, once per chapter played (the room's trigger): on the very first visit the
-- stones rattle down the stair (an in-game cut-scene over the room); while no lantern hangs, the
-- room is dark and a flashlight follows the pointer.
function CellarEnter()
    SetRoomButtonActive("cellar", true)
    -- The cellar fades in first.
    while IsBlocked(kSceneChanging) do
        Wait(100, true)
        coroutine.yield()
    end
    if GetGlobalState("cellar.stones", "") ~= "fallen" then
        RoomCutScene("comics/cellar.lua")
        SetGlobalState("cellar.stones", "fallen")
    end
    if GetGlobalState("cellar.light", "") ~= "on" then
        Scene_Fonarik("cellar", true)
        Overlay_Message("msg_cellar_dark", 3000, false)
    end
end

-- The keeper's journal on the study's desk: his sketches of the point, in the comic strip window.
function OpenJournal()
    ShowDialog("scripts/strip.lua")
end

-- The middles of the puzzle room's "Solved" plates (rooms/puzzles.xml places them).
local plateSparkles = {
    Dream_Telescope = { 269, 136 }, disks = { 444, 136 }, table_2_1 = { 619, 136 },
    dream_table = { 794, 136 }, mayor_safe = { 269, 246 }, Chest = { 444, 246 },
    Cube = { 619, 246 }, Mishki = { 794, 246 }, warehouse_code = { 269, 356 }, Tir = { 444, 356 },
    Lightzone = { 619, 356 }, picklock = { 794, 356 }, horn_puzzle = { 269, 466 },
    morze = { 444, 466 }, torch_puzzle = { 619, 466 }, Telescope = { 794, 466 },
}

-- A puzzle of the puzzle room solved: its plaque shows the brass "Solved" plate. The first time,
-- the plate flashes and sparkles; a loaded save shows it quietly.
function PlaqueSolved(puzzle)
    local plate = "plate_" .. puzzle
    ShowPic(plate)
    if GetGlobalState("plaque.shown." .. puzzle, "") == "yes" then
        return
    end
    SetGlobalState("plaque.shown." .. puzzle, "yes")
    Scene_SpriteFlash(plate, 3, 0.15, false)
    local pic = plateSparkles[puzzle]
    if pic then
        Sparkle(pic[1], pic[2])
    end
end

-- The supply shelf tells what it gave: ShelfBegin before it hands things out, ShelfEnd after;
-- a message on the board names the new item (or says there was nothing more, or, for several
-- items, that they are in the bag; the first visit, which gives them all when the bag has room
-- for them, names them all; a visit that kept some back says so).
-- Nothing waits for it, so the shelf takes the next click at once; a new message replaces the
-- one on show. Each item with the label of its message.
local shelfItems = {
    { "powder_box", "shelf_gave_powder_box" }, { "Bullets", "shelf_gave_bullets" },
    { "Game Handle", "shelf_gave_game_handle" }, { "Game Coin", "shelf_gave_game_coin" },
    { "Horn", "shelf_gave_horn" }, { "Torch", "shelf_gave_torch" }, { "disk2", "shelf_gave_disk2" },
    { "disk3", "shelf_gave_disk3" }, { "dream_puzzle1", "shelf_gave_dream_piece1" },
    { "dream_puzzle2", "shelf_gave_dream_piece2" }, { "dream_puzzle3", "shelf_gave_dream_piece3" },
}
local shelfHad = {}

-- The bag's strip does not page: it shows thirteen items whole (its cells end at x 1022 of the
-- 1024-pixel picture), and an item past them could be neither seen nor clicked. So the shelf
-- hands out only as many items as leave room for every item that can still come into the bag
-- from finds and prizes, in the order its script gives them, and keeps the rest for a later
-- visit, once something has been used.
local kBagShowsWhole = 13

-- The lantern and the matches become the lit lantern, one item for two.
local function LanternLit()
    return IsItemInInventory("lit_lantern") or GlobalStateIs("cellar.light", "on")
end
-- A table piece of the puzzle room's floor that is not on the table yet (its place's state).
local function TablePieceOffTheTable(place)
    local state = GetGlobalState("bg3.puzzle.piece." .. place .. ".state", "")
    return state == "" or state == "0"
end
-- The chapter's other items, each with whether it can still come into the bag while it is not
-- in it: a find not made yet, or made and on its way (its pick-up window showing), or a prize
-- not won yet. The gallery's handle only adds one once the gallery is armed: arming it takes
-- the bullets out of the bag. Whoever adds an item to the chapter adds it here too.
local otherItems = {
    { "key", function() return not GlobalStateIs("door.open", "yes") end },
    { "lantern", function() return not LanternLit() end },
    { "matches", function() return not LanternLit() end },
    { "lit_lantern", function() return false end },
    { "puzzle1", function() return TablePieceOffTheTable(3) end },
    { "puzzle2", function() return TablePieceOffTheTable(8) end },
    { "puzzle3", function() return TablePieceOffTheTable(13) end },
    { "handle", function()
        return GlobalStateIs("tir_armed", "yes") and not GlobalStateIs("handle_taken", "yes")
    end },
}

-- The room the shelf may fill on this visit, and whether it kept something back.
local shelfRoom, shelfKept = 0, false

function ShelfBegin()
    shelfHad = {}
    local taken = 0
    for _, item in ipairs(shelfItems) do
        shelfHad[item[1]] = IsItemInInventory(item[1])
        if shelfHad[item[1]] then
            taken = taken + 1
        end
    end
    for _, item in ipairs(otherItems) do
        if IsItemInInventory(item[1]) or item[2]() then
            taken = taken + 1
        end
    end
    shelfRoom = kBagShowsWhole - taken
    shelfKept = false
end

-- One of the shelf's items into the bag if there is room for it; true when it is in the bag.
function ShelfGives(item)
    if IsItemInInventory(item) then
        return true
    end
    if shelfRoom <= 0 then
        shelfKept = true
        return false
    end
    shelfRoom = shelfRoom - 1
    AddItemToInventory(item)
    return true
end

function ShelfEnd()
    local given = {}
    for _, item in ipairs(shelfItems) do
        if IsItemInInventory(item[1]) and not shelfHad[item[1]] then
            table.insert(given, item[2])
        end
    end
    local report = "shelf_nothing"
    if shelfKept then
        report = "shelf_kept_rest"
    elseif #given == #shelfItems then
        report = "shelf_gave_all"
    elseif #given == 1 then
        report = given[1]
    elseif #given > 1 then
        report = "shelf_gave_several"
    end
    Overlay_Message(report, 5000, false)
end

-- The puzzle room's supply shelf, for the two tables of pieces: it lays out on each table the
-- pieces the scripts make available that are not there yet (one already laid out or placed
-- keeps its state), and gives the dream table's three loose pieces that are neither in the bag
-- nor on that table (while the bag has room for them). The table's own three loose pieces lie on
-- the puzzle room's floor, under other names, so neither table can take the other's.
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
        if onTable == "" or onTable == "0" then
            ShelfGives(entry.item)
        end
    end
end

-- Whether a global state holds a value. The room files' scripts compare through this: the
-- XML reader splits element text at "=" and drops the quotes of a word that starts with a
-- double quote, so scripts written in room files use single quotes and no "==" or "~=".
function GlobalStateIs(name, value)
    return GetGlobalState(name, "") == value
end
