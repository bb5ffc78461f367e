#pragma once
// The screens: their enter, update and leave handlers, the button wiring,
// and the services they share (effects, links).
#include <optional>
#include <string>

#include "app/sparkle_points.h"
#include "screens/score_submit.h"

class TForm1;
namespace plat {
class Canvas;
}

namespace screens {

// Binds every button to its handler and builds each state's transition:
// its duration, its animated controls and its three handlers.
void WireButtons(TForm1& form);

// The global particle effects (menu sparkles and everything the game spawns).
void SpawnSparkle(const std::string& script, TSparklePoint at);
void UpdateEffects(float dt);
// Every menu sparkle goes out at once (a transition starts).
void StopSparkles();
void DrawEffects(plat::Canvas& canvas, int dx, int dy);

// The story picture and its caption lines.
void DrawPrehistory(TForm1& form);

// Links: the game's web page ("play.url") and files opened with the desktop.
void OpenPublisherLink();
void OpenFile(const std::string& path);
void OpenDocument(const std::string& target);

// A score server is set, by the build or by a "score_server.ini".
bool ScoreServerConfigured();
// Sends the finished game's score to the score server on a worker thread
// (false when a send is already under way; network errors are silent). The
// send-score screen polls it each frame and shows any message itself.
bool StartScoreSend();
bool ScoreSending();
bool WaitForScoreSend(int ms);
std::optional<scores::SubmitOutcome> TakeScoreSendOutcome();

// Shows a high-score table on the high-score screen (with the click sound when asked).
void ShowHighScoreTable(int difficulty, bool sound);
// The online high-score page of a difficulty, in the browser.
void OpenHighScorePage(int difficulty);

// Wiring helpers, one file per group of screens.
void WireMenuScreens(TForm1& form);
void WireProfileScreens(TForm1& form);
void WireGameFlowScreens(TForm1& form);
void WireScoreScreens(TForm1& form);

}  // namespace screens
