#pragma once
// The end of a finished game, shared by the screens that may end it.
#include "screens/screen_host.h"
#include "screens/screen_state.h"

namespace screens {

// Back to the menu music; the score goes into its table, and the game goes
// on to that table when it made it in, else to the main menu. from is the
// screen on view (the send question, or the country without a score server).
void FinishGame(ScreenHost& host, ScreenState from);

}  // namespace screens
