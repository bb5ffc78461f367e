/*
 * Does side jobs for the screens: running particle effects, opening links and files through the
 * desktop, and sending scores. The effect functions work on the manager passed in and do nothing
 * when it is null. The score functions share one sender: StartScoreSend begins the work with
 * freshly loaded server settings, and the others watch that same sender for its result.
 */
#include <fstream>
#include <string>
#include <vector>

#include "particles/particle_manager.h"
#include "persist/config_file.h"
#include "platform/core/game_folders.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/system.h"
#include "screens/score_sender.h"
#include "screens/score_submit.h"
#include "screens/screens.h"

namespace screens {

void SpawnSparkle(particles::ParticleManager* effects, const std::string& script, SparklePoint at) {
  if (!effects) return;
  // The name is the tag StopSparkles looks for; it leaves effects under other names running.
  // Spawn's result is tested because it can be null.
  if (auto* sys = effects->Spawn(script, particles::PointF{at.x, at.y})) sys->Name = "shine";
}

void UpdateEffects(particles::ParticleManager* effects, float dt) {
  if (effects) effects->Update(dt);
}

void StopSparkles(particles::ParticleManager* effects) {
  if (!effects) return;
  auto& pm = *effects;
  for (int i = 0; i < pm.Count(); ++i)
    if (pm.Items(i)->Name == "shine") pm.Items(i)->Stop(true);
}

void DrawEffects(particles::ParticleManager* effects, plat::Canvas& canvas, int dx, int dy) {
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
    // getline drops only the line feed; a carriage return left over from a Windows line ending
    // would become part of the address.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // rfind with position 0 matches only at the start, so "BASEURL=abc" is passed over and
    // "URL=abc" opens "abc"; the first match ends the search.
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
  // Runs on every lookup, so a problem that stays in the file is logged again each time.
  for (const auto& p : problems) plat::Log(plat::LogLevel::Warning, "score_server.ini: " + p + " (skipped)");
  return s;
}

}  // namespace

namespace {

scores::ScoreSender& Sender() {
  // Created on first use and kept until the program ends, so it outlives the screen call that
  // started a send.
  static scores::ScoreSender sender;
  return sender;
}

}  // namespace

bool ScoreServerConfigured() { return !ScoreServer().server.empty(); }

bool StartScoreSend(int score, int difficulty, const std::string& name, const std::string& country) {
  scores::ScoreEntry entry;
  entry.difficulty = difficulty;
  entry.name = name;
  entry.score = score;
  entry.country = country;
  return Sender().Start(ScoreServer(), entry);
}
// The send-score screen asks for the outcome only while this is true, so it has to stay true until
// the outcome has been taken.
bool ScoreSending() { return Sender().Busy(); }
bool WaitForScoreSend(int ms) { return Sender().WaitFor(ms); }
std::optional<scores::SubmitOutcome> TakeScoreSendOutcome() { return Sender().Poll(); }

void OpenHighScorePage(int difficulty) {
  const scores::ServerSettings s = ScoreServer();
  if (s.server.empty()) {
    plat::Log(plat::LogLevel::Warning, "no usable score server address");
    return;
  }
  OpenDocument(scores::HighScorePageUrl(s.server, difficulty));
}

}  // namespace screens
