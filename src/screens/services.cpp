#include <SDL.h>

#include <fstream>

#include "app/form1.h"
#include "platform/core/paths.h"
#include "platform/core/system.h"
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

void SubmitScore() {
  // The score server's protocol comes with the online scores; until then a
  // finished game's score stays in the local tables only.
}

void OpenHighScorePage(int difficulty) {
  OpenDocument(std::string(DRAINFALL_SCORE_SERVER) + "/cgi/version.pl?prg=Drainfall&show&type=" +
               std::to_string(difficulty));
}

}  // namespace screens
