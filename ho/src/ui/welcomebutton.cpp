/*
 * Supplies the window factory and the destructor; the behaviour is inherited from TButton.
 */
#include "ui/welcomebutton.h"

VELMORA_WINDOW_FACTORY(TWelcomeButton)

TWelcomeButton::~TWelcomeButton() = default;
