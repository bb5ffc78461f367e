#pragma once
// Every screen of the game, each under its state.
#include "screens/screen_host.h"

class ScreenFlow;

namespace screens {

// Makes every screen, registers it with the controller and wires it (the
// layouts must be loaded by then).
void RegisterScreens(ScreenFlow& menu, ScreenHost& host);

}  // namespace screens
