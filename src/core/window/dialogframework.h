// The dialog framework: Lua source carried inside the program and run in the window
// script's state when the script is made. It defines the constants and globals dialog
// scripts rely on, the description functions that build windows, the modal dialog loops
// and the message waiting.
#pragma once

extern char const* const kDialogFrameworkName;
extern char const* const kDialogFramework;
