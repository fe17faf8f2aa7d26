-- The profile dialog: up to six profiles on radio buttons, a name field (the keyboard goes there
-- from the start), and "New", "Rename", "Delete" (after a yes or no), "OK" (play as the chosen
-- profile, or as a new one of the name typed; Enter) and "Close" (Escape). Names are only ever
-- shown as text: the chooser hands them over as Lua strings and the buttons' labels escape their
-- markup. The dialog returns "ok" when a profile was chosen (its name then in gPlayerName), "close"
-- otherwise; either way the main menu below then greets the current profile.
local light = { "__DEFAULT", 28, { 1, 0.93, 0.8, 1 } }
local small = { "__DEFAULT", 18, { 1, 0.93, 0.8, 1 } }
local dark = { "__DEFAULT", 18, { 0.2, 0.12, 0.05, 1 } }
local push = { "ui/button_normal.png", "ui/button_pressed.png", "ui/button_over.png" }
local radio = { "ui/radio_off.png", "ui/radio_on.png", "ui/radio_off_over.png", "ui/radio_on_over.png" }

-- A name as text, never as markup.
function ShownName(name)
    return EscapeMarkup(name)
end
local Shown = ShownName

local function Typed()
    return GetEditText("nameedit") or ""
end

-- Called by the chooser with the current profile, the number of profiles and up to six names.
function UpdatePlayerChoices(current, count, names)
    gProfileCount = count
    for i = 0, 5 do
        local button = "button" .. i
        local name = names[i + 1]
        EnableWindow(button, name ~= nil)
        SetLabel2(button, name and Shown(name) or "")
        SetButtonToggleState(button, name ~= nil and i == current)
    end
    EnableWindow("nobody", count == 0)
end

local function ProfileButton(i)
    local x = 40 + (i % 2) * 210
    local y = 64 + math.floor(i / 2) * 40
    return MainMenuButton({ name = "button" .. i, type = kRadio, x = x, y = y, graphics = radio, fit = true,
                            rolloversound = "sounds/rollover.ogg",
                            Text({ name = "label", x = 40, y = 0, w = 160, h = 32, label = "", font = small,
                                   flags = kVAlignCenter }) })
end

local function ActionButton(name, x, y, text, command, extra)
    local button = { name = name, x = x, y = y, graphics = push, mask = "ui/button_mask.png",
                     sound = "sounds/click.ogg", rolloversound = "sounds/rollover.ogg", command = command,
                     Text({ name = "label", x = 0, y = 0, w = 160, h = 44, label = text, font = dark,
                            flags = kHAlignCenter + kVAlignCenter }) }
    for key, value in pairs(extra or {}) do
        button[key] = value
    end
    return Button(button)
end

-- The name typed as a new profile, made the current one; false when there is none to make.
local function CreateTyped()
    local name = Typed()
    if name == "" or IsNameInUse(name) or gProfileCount >= 6 then
        return false
    end
    -- Made current in the same write that makes it.
    CreateNewUser(name)
    SetEditText("nameedit", "")
    SetPlayerChoices()
    return true
end

local function Finish(result)
    gReturnValue = result
    -- The main menu below greets whoever is current now, and offers to continue their game.
    if SetWelcomeName ~= nil then
        SetWelcomeName()
    end
    if SetPlayButtonLabel ~= nil then
        SetPlayButtonLabel()
    end
    Close_chooser()
end

MakeDialog({
    Window({ name = "profileslevel", x = kCenter, y = kCenter, w = 480, h = 400,
        ChoosePlayerWindow({ name = "chooser", x = 0, y = 0, w = 480, h = 400,
            Text({ name = "title", x = 18, y = 12, w = 303, h = 36, font = light, label = "#Players",
                   flags = kHAlignCenter + kVAlignCenter }),
            Text({ name = "nobody", x = 40, y = 64, w = 400, h = 32, font = small,
                   label = "#Type your name, then press New or OK.", flags = kVAlignCenter }),
            BeginGroup(),
            ProfileButton(0), ProfileButton(1), ProfileButton(2),
            ProfileButton(3), ProfileButton(4), ProfileButton(5),
            Bitmap({ name = "namefield", x = 34, y = 190, image = "ui/name_field.png" }),
            TextEdit({ name = "nameedit", x = 40, y = 192, w = 250, h = 32, font = small, label = "Your name",
                       clearinitial = true, utf8 = true, length = 12, enablewindow = "new",
                       disablewindow = "newoff", focus = true, flags = kVAlignCenter }),
            Text({ name = "newoff", x = 300, y = 192, w = 160, h = 32, font = small, label = "#(type a name)",
                   flags = kVAlignCenter }),
            ActionButton("new", 300, 186, "#New", function()
                CreateTyped()
            end),
            ActionButton("rename", 40, 240, "#Rename", function()
                local name = Typed()
                if name == "" or IsNameInUse(name) or gProfileCount == 0 then
                    return
                end
                SetCurrentUser(GetCurrentSelectedUser())
                ChangeCurrentUserName(name)
                SetEditText("nameedit", "")
                SetPlayerChoices()
            end),
            ActionButton("delete", 280, 240, "#Delete", function()
                if gProfileCount == 0 then
                    return
                end
                local chosen = GetCurrentSelectedUser()
                local question = "#Delete " .. Shown(GetSelectedPlayerName()) .. " and all of their progress?"
                if DisplayDialog({ "scripts/yesno.lua", title = "#Delete player", body = question }) ~= "yes" then
                    return
                end
                DeleteUser(chosen)
                SetPlayerChoices()
            end),
            ActionButton("choose", 40, 320, "#OK", function()
                -- A name typed and not yet made is the player who wants to play.
                if not CreateTyped() then
                    if gProfileCount == 0 then
                        return
                    end
                    SetCurrentUser(GetCurrentSelectedUser())
                end
                gPlayerName = GetSelectedPlayerName()
                Finish("ok")
            end, { default = true }),
            ActionButton("close", 280, 320, "#Close", function()
                Finish("close")
            end, { cancel = true }),
        }),
    }),
})
-- The prompt stands in the field: nothing to create yet.
EnableWindow("new", false)
