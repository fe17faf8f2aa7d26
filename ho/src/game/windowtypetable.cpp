#include "game/windowtypetable.h"

#include "comics/comics.h"
#include "core/window/windowmanager.h"
#include "frontend/chooseplayer.h"
#include "frontend/credits.h"
#include "frontend/customtextedit.h"
#include "frontend/help.h"
#include "frontend/options.h"
#include "frontend/pausemenu.h"
#include "frontend/quit.h"
#include "gamewindow/gamewindow.h"
#include "mainmenu/mainmenu.h"
#include "ui/locus_button.h"
#include "ui/mainmenu_button.h"
#include "ui/scalingtext.h"
#include "ui/textbutton.h"
#include "ui/welcomebutton.h"

// Each row arrives with its class, at its place in this order:
//   "MainMenu" TMainMenu, "MainMenuButton" TMainMenu_Button, "Options" TOptions,
//   "Credits" TCredits, "Help" THelp, "Quit" TQuit, "LocusButton" TLocus_Button,
//   "GameWindow" gamewindow, "ChoosePlayerWindow" TChoosePlayer, "Comics" TComics,
//   "TextEdit" TCustomTextEdit, "TScalingText" TScalingText, "WelcomeButton" TWelcomeButton,
//   "PauseMenu" TPauseMenu, "TextButton" TTextButton.
std::vector<TWindowTypeTable::TRow> const& TWindowTypeTable::Rows() {
    static std::vector<TRow> const rows = {
        {"MainMenu", &TMainMenu::ClassId},
        {"MainMenuButton", &TMainMenu_Button::ClassId},
        {"Options", &TOptions::ClassId},
        {"Credits", &TCredits::ClassId},
        {"Help", &THelp::ClassId},
        {"Quit", &TQuit::ClassId},
        {"LocusButton", &TLocus_Button::ClassId},
        {"GameWindow", &gamewindow::ClassId},
        {"ChoosePlayerWindow", &TChoosePlayer::ClassId},
        {"Comics", &TComics::ClassId},
        {"TextEdit", &TCustomTextEdit::ClassId},
        {"TScalingText", &TScalingText::ClassId},
        {"WelcomeButton", &TWelcomeButton::ClassId},
        {"PauseMenu", &TPauseMenu::ClassId},
        {"TextButton", &TTextButton::ClassId},
    };
    return rows;
}

void TWindowTypeTable::Register(TWindowManager* windows) {
    if (!windows) return;
    for (TRow const& row : Rows()) windows->AddWindowType(row.name, row.classId());
}
