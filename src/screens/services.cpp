#include <SDL.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/core/game_folders.h"
#include "platform/core/paths.h"
#include "platform/core/system.h"
#include "screens/score_sender.h"
#include "screens/score_submit.h"
#include "screens/screens.h"

namespace screens {

void SpawnSparkle(const std::string& script, TSparklePoint at) {
  if (!Form1 || !Form1->ParticleManager) return;
  if (auto* sys = Form1->ParticleManager->Spawn(script, particles::TPointF{at.x, at.y})) sys->Name = "shine";
}

void UpdateEffects(float dt) {
  if (Form1 && Form1->ParticleManager) Form1->ParticleManager->Update(dt);
}

void StopSparkles() {
  if (!Form1 || !Form1->ParticleManager) return;
  auto& pm = *Form1->ParticleManager;
  for (int i = 0; i < pm.Count(); ++i)
    if (pm.Items(i)->Name == "shine") pm.Items(i)->Stop(true);
}

void DrawEffects(plat::Canvas& canvas, int dx, int dy) {
  if (!Form1 || !Form1->ParticleManager) return;
  auto& pm = *Form1->ParticleManager;
  for (int i = 0; i < pm.Count(); ++i)
    if (pm.Items(i)->Name != "dontpaint") pm.Items(i)->Render(canvas, dx, dy);
}

void OpenDocument(const std::string& target) {
  if (!plat::ShellOpen(target)) SDL_Log("could not open %s", target.c_str());
}

void OpenFile(const std::string& path) {
  if (plat::FileExists(path)) OpenDocument(plat::ResolvePath(path).string());
}

void OpenPublisherLink() {
  // "play.url" is an Internet shortcut; desktops other than Windows do not
  // open those, so the address inside is opened instead.
  if (!plat::FileExists("play.url")) return;
  std::ifstream in(plat::ResolvePath("play.url"));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("URL=", 0) == 0) {
      OpenDocument(line.substr(4));
      return;
    }
  }
}

namespace {

// The build's server and key, or what "score_server.ini" says instead: the
// player's own file in the save folder first, else the one in the game
// folder (read each time, so an edit needs no restart).
scores::ServerSettings ScoreServer() {
  std::vector<std::string> problems;
  scores::ServerSettings s =
      scores::LoadSettings(plat::FindSettingsFile("score_server.ini"), scores::BuildSettings(), &problems);
  for (const auto& p : problems) SDL_Log("score_server.ini: %s (skipped)", p.c_str());
  return s;
}

}  // namespace

namespace {

scores::ScoreEntry CurrentEntry() {
  scores::ScoreEntry entry;
  entry.difficulty = Difficulty;
  entry.name = Settings.PlayerName;
  entry.score = Form1 ? Form1->GetScore() : 0;
  entry.country = Settings.Country;
  return entry;
}

scores::ScoreSender& Sender() {
  static scores::ScoreSender sender;
  return sender;
}

}  // namespace

bool ScoreServerConfigured() { return !ScoreServer().server.empty(); }

bool StartScoreSend() { return Sender().Start(ScoreServer(), CurrentEntry()); }
bool ScoreSending() { return Sender().Busy(); }
bool WaitForScoreSend(int ms) { return Sender().WaitFor(ms); }
std::optional<scores::SubmitOutcome> TakeScoreSendOutcome() { return Sender().Poll(); }

void OpenHighScorePage(int difficulty) {
  const scores::ServerSettings s = ScoreServer();
  if (s.server.empty()) {
    SDL_Log("no usable score server address");
    return;
  }
  OpenDocument(scores::HighScorePageUrl(s.server, difficulty));
}

}  // namespace screens
