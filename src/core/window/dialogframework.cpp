/*
 * A dialog description is a Lua table whose array part holds functions. MakeDialog calls them in
 * order inside the current window, and DoWindow creates a window, runs its nested description and
 * pops it again. DoModal and DisplayDialog push a modal, run the compiled dialog file and then
 * wait for the kModalClosed message that carries their id. The result travels through the global
 * gReturnValue, which ModalReturn sets and the waiting function reads and clears. Waiting suspends
 * a coroutine, so the wrappers at the end of the text start one when none is running.
 */
#include "core/window/dialogframework.h"

// The extern declarations in the header give both const pointers external linkage. A const at
// namespace scope is otherwise local to its file, and other files could not link to it.
char const* const kDialogFrameworkName = "gScreenInit";

// In a raw string Lua quotes and backslashes need no escaping, but the closing delimiter must not
// occur in the text. The message numbers have to agree with TMessage::EType: counting up from
// kGeneric gives kModalClosed 6 and kSliderPageDown 12. A wait that sees another modal close notes
// it in gClosedWindows, so the outer wait still ends when it resumes. GetTag looks in the table,
// then in the current style, then up that style's parents. DistributeX(3) at width 800 gives 200,
// 400 and 600. The InDialog lines must follow the functions they wrap.
char const* const kDialogFramework = R"lua(
-- Alignment, button kinds and special sizes of window descriptions.
kHAlignLeft = 0
kHAlignCenter = 1
kHAlignRight = 2
kVAlignTop = 0
kVAlignCenter = 4
kVAlignBottom = 8
kPush = 0
kToggle = 1
kRadio = 2
kAllLayers = -1
kCenter = 80000
kMax = 160000
kDefault = 128
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter

-- Message types.
kGeneric = 0
kCloseWindow = kGeneric + 1
kDefaultAction = kCloseWindow + 1
kButtonPress = kDefaultAction + 1
kPressAnyKey = kButtonPress + 1
kQuitNow = kPressAnyKey + 1
kModalClosed = kQuitNow + 1
kTextEditChanged = kModalClosed + 1
kCommandOnly = kTextEditChanged + 1
kSliderValChanged = kCommandOnly + 1
kSliderMouseUp = kSliderValChanged + 1
kSliderPageUp = kSliderMouseUp + 1
kSliderPageDown = kSliderPageUp + 1
kUserMessageBase = 1000

-- Keys of the game-state and configuration stores.
kCmdLine = "cmdline"
kLevel = "level"
kSubLevel = "sublevel"
kPause = "pause"
kMute = "mute"
kScore = "score"
kGameMode = "gamemode"
kGameOver = "gameover"
kMaxLevel = "maxlevel"
kCheatMode = "cheatmode"
kComputerId = "computerid"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"

LUA_PATH = "?;../?;../../?"
gReturnValue = nil
idtable = {}
gParent = {}
gCurrentDefaultStyle = {}
gClosedWindows = {}
gCommandQueue = {}
gMessageQueue = {}
gDialogTable = {}
gCurID = 100
gBeginGroup = 0

function Color(r, g, b, a)
    if a == nil then a = 255 end
    return { r / 255, g / 255, b / 255, a / 255 }
end

function FColor(r, g, b, a)
    if a == nil then a = 1 end
    return { r, g, b, a }
end

-- An auxiliary stack for scripts; the framework does not use it.
function Push(window)
    table.insert(gParent, 1, window)
end

function Pop()
    return table.remove(gParent, 1)
end

function DoWindow(window)
    window.beginGroup = gBeginGroup
    gBeginGroup = 0
    GenericCreate(window)
    MakeDialog(window)
    PopWindow()
end

function DoDialogCommand(i, cmd)
    cmd()
end

-- Runs the commands of a description inside the current window; style commands among them
-- reach only the later children.
function MakeDialog(t)
    local style = gCurrentDefaultStyle
    if t.name ~= nil and t.name ~= "" then
        SetWindowName(t.name)
    end
    for i = 1, #t do
        DoDialogCommand(i, t[i])
    end
    typename = t.typename
    gCurrentDefaultStyle = style
    if typename ~= nil then
        PostCreate(t, typename)
    end
end

-- A hook scripts may replace; every constructor calls it before it marks its table.
function Creating(type, table)
end

function SetBeginGroup(style)
    gBeginGroup = 1
end

function BeginGroup()
    return function() SetBeginGroup() end
end

function GetTag(tab, tag, ...)
    if type(tab) ~= "table" then
        return nil
    end
    local value = tab[tag]
    if value ~= nil then
        return value
    end
    if select('#', ...) == 0 then
        return GetTag(gCurrentDefaultStyle, tag, true)
    end
    if (...) == true and tab.parent ~= nil then
        return GetTag(tab.parent, tag, true)
    end
    return nil
end

function SetDefaultStyle(style)
    gCurrentDefaultStyle = style
end

function SetStyle(style)
    return function() SetDefaultStyle(style) end
end

function AppendStyle(style)
    return function()
        -- A style appended to itself would be its own parent.
        if style ~= gCurrentDefaultStyle then
            style.parent = gCurrentDefaultStyle
        end
        SetDefaultStyle(style)
    end
end

function SetFocus(name)
    RealSetFocus(name)
end

function SetDefault(default)
    return function() end
end

function DistributeX(n)
    divisor = n + 1
    d = {}
    for i = 1, n do
        d[i] = i / divisor * (gDialogWidth or 0)
    end
    return d
end

function DistributeY(n)
    local positions = {}
    for i = 1, n do
        positions[i] = i / (n + 1) * (gDialogHeight or 0)
    end
    return positions
end

-- The wait of the dialog loops, which end only on a message or a command: with nothing
-- queued the coroutine sleeps until one comes instead of being resumed on every turn.
local function WaitForLoopMessage()
    if #gMessageQueue > 0 or #gCommandQueue > 0 then
        return WaitForMessage()
    end
    local message, command = HandleGetMessage()
    if command ~= nil then
        gYieldResult = command()
    elseif #gCommandQueue > 0 then
        gYieldResult = table.remove(gCommandQueue)()
    end
    return message
end

function WaitForCloseMessage(id)
    while true do
        local message = WaitForLoopMessage()
        if message ~= nil then
            gLastMessage = message
            if message.type == kModalClosed then
                if message.name == id then
                    return
                end
                gClosedWindows[message.name] = true
            end
        end
        if gClosedWindows[id] then
            gClosedWindows[id] = nil
            return
        end
    end
end

function DoModal(fileToRead)
    local id = PushModal(fileToRead)
    _LoadDialogForModal(id, fileToRead)()
    DoFitToChildren()
    WaitForCloseMessage(id)
    local result = gReturnValue
    gReturnValue = nil
    return result
end

function DoMainWindow(fileToRead)
    local id = PushModal(fileToRead)
    local depth = GetWindowDepth()
    _LoadDialogForModal(id, fileToRead)()
    DoFitToChildren()
    while GetWindowDepth() >= depth do
        local message = WaitForLoopMessage()
        if message ~= nil then
            gLastMessage = message
        end
    end
end

function ModalReturn(value)
    gReturnValue = value
end

function DisplaySplash(splashMovie, splashGraphic, time)
    local id = PushModal("DisplaySplash")
    local translate = GetTag({}, "translate") or false
    local allowInput = GetTag({}, "allowInput") or false
    local disableAbort = GetTag({}, "disableAbort") or false
    inMovie = StartMovie(splashMovie, translate, allowInput)
    local endTime = GetTimer() + (time or 0)
    if not inMovie then
        local overlay = GetTag({}, "splashoverlay") or Group({})
        if splashGraphic == nil or splashGraphic == "" or Bitmap == nil then
            -- Nothing to show: the empty modal must not stay and swallow all input.
            PopModal(id)
            return
        end
        MakeDialog({ Bitmap({ name = "splashimage", image = splashGraphic, autoscale = true, overlay }) })
        for i = 1, 2 do
            UpdateWindow()
            Pause(50)
        end
    end
    if inMovie or ImageLoaded("splashimage") then
        while true do
            local message = WaitForMessage(1)
            if not inMovie and GetTimer() > endTime then
                break
            end
            if message ~= nil then
                if message.type == kCloseWindow then
                    break
                end
                if message.type == kModalClosed then
                    if message.name == id then
                        break
                    end
                    gClosedWindows[message.name] = true
                end
                if not disableAbort and message.type == kPressAnyKey then
                    break
                end
            end
            if inMovie and not IsMoviePlaying() then
                break
            end
        end
    end
    if inMovie then
        StopMovie()
    end
    PopModal(id)
end

function FlushMessages()
    while WaitForMessage(1, true) ~= nil do
    end
    gCommandQueue = {}
    gMessageQueue = {}
end

-- Queued messages are returned newest first.
function WaitForMessage(delay, deferQueue)
    if not deferQueue and #gMessageQueue > 0 then
        return table.remove(gMessageQueue)
    end
    local message, command = HandleGetMessage(delay)
    if command ~= nil then
        gYieldResult = command()
    elseif #gCommandQueue > 0 then
        gYieldResult = table.remove(gCommandQueue)()
    end
    return message
end

function Yield()
    -- Only the dialog coroutine can yield.
    if not coroutine.running() then
        return
    end
    return coroutine.yield()
end

-- Compiles a dialog file of the game's assets: the chunk, or nil and the error text. A
-- refused name fails like a missing file.
local function LoadDialogFile(fileToRead)
    if not _CheckFileName(fileToRead) then
        return nil, "cannot open assets/" .. tostring(fileToRead) .. " (name refused)"
    end
    return loadfile("assets/" .. fileToRead)
end

-- Runs a dialog file of the game's assets. The file runs as a Lua function of this
-- coroutine, so a dialog file may itself wait.
function ReadFile(fileToRead)
    local chunk, message = LoadDialogFile(fileToRead)
    if chunk == nil then
        error(message, 0)
    end
    return chunk()
end

-- The compiled dialog file for the modal just pushed. When the file cannot be read or
-- compiled, the modal goes again (no empty dialog is left waiting for ever) and the error
-- goes on to the caller.
function _LoadDialogForModal(id, fileToRead)
    local chunk, message = LoadDialogFile(fileToRead)
    if chunk == nil then
        PopModal(id)
        error(message, 0)
    end
    return chunk
end

function CloseWindow(param)
    PostMessage(CreateCloseMessage())
    if param ~= nil then
        ModalReturn(param)
    end
end

function CustomCreator(s)
end

function GetString(id, p1, p2, p3, p4, p5)
    return _GetString(id, p1 or "", p2 or "", p3 or "", p4 or "", p5 or "")
end

function SetBitmap(name, image, scale)
    _SetBitmap(name, image, scale or 1)
end

function PopModal(r)
    DoPopModal(r)
end

-- Replaces the top modal's contents with another dialog file.
function SwapToModal(name)
    ClearModalChildren()
    ReadFile(name)
    DoFitToChildren()
end

function DisplayDialog(t)
    local script = nil
    if type(t) == "table" then
        script = t[1]
    end
    if script == nil or script == "" then
        DebugOut("DisplayDialog called with empty script; aborting")
        return
    end
    local id = PushModal(script)
    gDialogTable = t
    _LoadDialogForModal(id, script)()
    WaitForCloseMessage(id)
    local result = gReturnValue
    gReturnValue = nil
    return result
end

function SelectLayer(layer)
    return function() DoSelectLayer(layer) end
end

function Group(t)
    return function() MakeDialog(t) end
end

function FitToChildren()
    return function() DoFitToChildren() end
end

function Pause(time, waitForKey)
    local endTime = GetTimer() + (time or 0)
    while GetTimer() < endTime do
        local message = WaitForMessage(endTime - GetTimer(), true)
        if message ~= nil then
            if waitForKey == true and message.type == kPressAnyKey then
                return
            end
            table.insert(gMessageQueue, message)
        end
    end
end

function SetState(key, value)
    if type(value) == "boolean" then
        if value then value = 1 else value = 0 end
    end
    _SetState(tostring(key), tostring(value))
end

function RegisterHotkey(hotkey, buttonName)
    if hotkey ~= nil and buttonName ~= nil then
        _RegisterHotkey(hotkey, buttonName)
    end
end

-- The main state never waits: a dialog loop started outside the dialog coroutine is
-- started as that coroutine (or, while another dialog is suspended, runs inside it).
local function InDialog(f)
    return function(...)
        if coroutine.running() then
            return f(...)
        end
        local n, args = select('#', ...), { ... }
        _StartDialog(function() return f(unpack(args, 1, n)) end)
    end
end

DoModal = InDialog(DoModal)
DoMainWindow = InDialog(DoMainWindow)
DisplayDialog = InDialog(DisplayDialog)
DisplaySplash = InDialog(DisplaySplash)
WaitForCloseMessage = InDialog(WaitForCloseMessage)
Pause = InDialog(Pause)
FlushMessages = InDialog(FlushMessages)
)lua";
