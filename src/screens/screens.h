#pragma once
// The services the screens share: the global particle effects (menu
// sparkles and everything the game spawns), links and the score server.
#include <optional>
#include <string>

#include "screens/score_submit.h"
#include "screens/sparkle_points.h"

namespace plat {
class Canvas;
}
namespace particles {
class ParticleManager;
}

namespace screens {

class ScreenHost;

// Full screen on or off, exactly as the graphics screen's switch does it
// (F11 and Alt+Enter as well): the click sound, the display at once, the
// switch's look. The setting is saved with the next SaveConfig.
void SwitchFullScreen(ScreenHost& host);

// The global effects; a missing manager does nothing.
void SpawnSparkle(particles::ParticleManager* effects, const std::string& script, SparklePoint at);
void UpdateEffects(particles::ParticleManager* effects, float dt);
// Every menu sparkle goes out at once (a transition starts).
void StopSparkles(particles::ParticleManager* effects);
void DrawEffects(particles::ParticleManager* effects, plat::Canvas& canvas, int dx, int dy);

// Links: the game's web page ("play.url") and files opened with the desktop.
void OpenPublisherLink();
void OpenFile(const std::string& path);
void OpenDocument(const std::string& target);

// A score server is set, by the build or by a "score_server.ini".
bool ScoreServerConfigured();
// Sends a finished game's score, with the player's name and country, to the
// score server on a worker thread (false when a send is already under way;
// network errors are silent). The send-score screen polls it each frame and
// shows any message itself.
bool StartScoreSend(int score, int difficulty, const std::string& name, const std::string& country);
bool ScoreSending();
bool WaitForScoreSend(int ms);
std::optional<scores::SubmitOutcome> TakeScoreSendOutcome();

// The online high-score page of a difficulty, in the browser.
void OpenHighScorePage(int difficulty);

}  // namespace screens
