#include <fstream>
#include <string>
#include <vector>

#include "particles/particle_manager.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/system.h"
#include "screens/score_submit.h"
#include "screens/globals.h"
#include "screens/screens.h"

namespace screens {

void SpawnSparkle(particles::TXParticleManager* effects, const std::string& script, TSparklePoint at) {
  if (!effects) return;
  if (auto* sys = effects->Spawn(script, particles::TPointF{at.x, at.y})) sys->Name = "shine";
}

void UpdateEffects(particles::TXParticleManager* effects, float dt) {
  if (effects) effects->Update(dt);
}

void StopSparkles(particles::TXParticleManager* effects) {
  if (!effects) return;
  auto& pm = *effects;
  for (int i = 0; i < pm.Count(); ++i)
    if (pm.Items(i)->Name == "shine") pm.Items(i)->Stop(true);
}

void DrawEffects(particles::TXParticleManager* effects, plat::Canvas& canvas, int dx, int dy) {
  if (!effects) return;
  auto& pm = *effects;
  for (int i = 0; i < pm.Count(); ++i)
    if (pm.Items(i)->Name != "dontpaint") pm.Items(i)->Render(canvas, dx, dy);
}

void OpenDocument(const std::string& target) {
  if (!plat::ShellOpen(target)) plat::Log(plat::LogLevel::Warning, "could not open " + target);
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

// The build's server and key, or what "score_server.ini" in the game folder
// says instead (read each time, so an edit needs no restart).
scores::ServerSettings ScoreServer() {
  std::vector<std::string> problems;
  scores::ServerSettings s =
      scores::LoadSettings(plat::ResolvePath("score_server.ini"), scores::BuildSettings(), &problems);
  for (const auto& p : problems) plat::Log(plat::LogLevel::Warning, "score_server.ini: " + p + " (skipped)");
  return s;
}

}  // namespace

void SubmitScore(int score) {
  scores::ScoreEntry entry;
  entry.difficulty = Difficulty;
  entry.name = Settings.PlayerName;
  entry.score = score;
  entry.country = Settings.Country;
  scores::Submit(ScoreServer(), entry);
}

void OpenHighScorePage(int difficulty) {
  const scores::ServerSettings s = ScoreServer();
  if (s.server.empty()) {
    plat::Log(plat::LogLevel::Warning, "no usable score server address");
    return;
  }
  OpenDocument(scores::HighScorePageUrl(s.server, difficulty));
}

}  // namespace screens
