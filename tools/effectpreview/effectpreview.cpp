// Looks at the particle effects the way the game shows them: loads the built
// archives, plays each effect headless over a level backdrop (moving the held
// ones as the hero or a pipe would) and writes contact sheets of frames.
//
//   effectpreview --game <game folder> --out <folder> [--dt seconds] [--only text]
//
// --only keeps the rows whose script names contain the text (for a closer look).
// Sheets: streams.png (each stream standing, then walking its way), leaks.png
// (both leak layers of each theme on a pipe, the last column after the repair
// stopped them), bursts.png (the one-shot effects). Each row's script is
// printed as it is drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "particles/particle_manager.h"
#include "particles/particle_random.h"
#include "platform/core/archive.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"
#include "platform/render/sdl_device.h"

namespace fs = std::filesystem;
using particles::ParticleManager;
using particles::ParticleSystem;
using particles::PointF;

namespace {

constexpr float kWalkSpeed = 180;  // the hero's, pixels per second
constexpr int kHeroW = 64, kNozzleY = 50;

enum class Motion { None, WalkRight, WalkLeft };

struct Row {
  std::vector<std::string> scripts;  // spawned together at the same point
  bool level = false;                // the level's own manager (gdata only), drawn by the holder
  std::string backdrop = "1_bg";
  float x = 400, y = 400;  // spawn point (streams: the hero's top-left)
  Motion motion = Motion::None;
  bool hero = false;  // a stream: spawned at the nozzle and carried there
  bool facingLeft = false;
  std::string prop;  // a picture drawn with its top-left at prop point
  float propX = 0, propY = 0;
  bool panel = false;  // the HUD panel over the backdrop
  float stopAt = -1;   // stop (keeping particles) and untag at this time
};

struct Sheet {
  std::string file;
  int cellW, cellH;
  std::vector<float> times;
  std::vector<Row> rows;
};

class Previewer {
 public:
  bool Open(const fs::path& game, std::string* error) {
    if (!device_.Initialize(plat::DeviceOptions{.headless = true}, error)) return false;
    canvas_ = std::make_unique<plat::Canvas>(device_.Renderer());
    images_ = std::make_unique<plat::ImageSet>(device_.Renderer());
    for (const char* name : {"Data/data.fgg", "Data/gdata.fgg"}) {
      auto& a = archives_.emplace_back(std::make_unique<plat::Archive>());
      if (!a->Open((game / name).string())) {
        *error = a->Error();
        return false;
      }
      if (!images_->LoadFromArchive(*a, error)) return false;
    }
    particles_ = images_->Find("particles");
    if (!particles_) {
      *error = "no \"particles\" picture";
      return false;
    }
    return true;
  }

  bool Draw(const Sheet& sheet, const fs::path& out) {
    const int w = sheet.cellW * int(sheet.times.size()), h = sheet.cellH * int(sheet.rows.size());
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!page) return false;
    SDL_FillRect(page, nullptr, 0xFF202020);
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      std::string names;
      for (const auto& s : sheet.rows[r].scripts) names += s + " ";
      std::printf("%s row %zu: %s\n", sheet.file.c_str(), r, names.c_str());
      PlayRow(sheet, sheet.rows[r], page, int(r));
    }
    const bool ok = IMG_SavePNG(page, (out / sheet.file).string().c_str()) == 0;
    SDL_FreeSurface(page);
    return ok;
  }

  float dt = 1.0f / 60;

 private:
  // The game's two managers, fresh for every row so rows do not share systems.
  void LoadManagers(ParticleManager& global, ParticleManager& level) {
    global.LoadScripts(*archives_[0]);
    global.LoadScripts(*archives_[1]);
    level.LoadScripts(*archives_[1]);
  }

  void PlayRow(const Sheet& sheet, const Row& row, SDL_Surface* page, int rowIndex) {
    particles::ResetParticleRandom();
    ParticleManager global(particles_), level(particles_);
    LoadManagers(global, level);
    ParticleManager& manager = row.level ? level : global;

    float heroX = row.x, heroY = row.y;
    auto nozzle = [&] { return PointF{heroX + (row.facingLeft ? 0.0f : float(kHeroW)), heroY + kNozzleY}; };
    std::vector<ParticleSystem*> held;
    for (const auto& name : row.scripts) {
      ParticleSystem* s = manager.Spawn(name, row.hero ? nozzle() : PointF{row.x, row.y});
      if (!s) {
        std::printf("  %s: not found in the %s manager\n", name.c_str(), row.level ? "level" : "global");
        continue;
      }
      if (row.level) s->Name = "dontpaint";
      held.push_back(s);
    }

    float t = 0;
    bool stopped = false;
    int walkFrame = 9;  // the standing picture is the walk cycle's last frame
    for (std::size_t c = 0; c < sheet.times.size(); ++c) {
      while (t + dt * 0.5f < sheet.times[c]) {
        if (row.motion != Motion::None) {
          heroX += (row.motion == Motion::WalkRight ? 1 : -1) * kWalkSpeed * dt;
          walkFrame = int(t * 10) % 10;
        }
        // Held effects follow their holder by position, as the game writes X and Y.
        if (row.hero && !stopped)
          for (auto* s : held) {
            s->X = nozzle().X;
            s->Y = nozzle().Y;
          }
        if (row.stopAt >= 0 && !stopped && t >= row.stopAt) {
          for (auto* s : held) {
            s->Stop(false);
            s->Name.clear();
          }
          held.clear();
          stopped = true;
        }
        manager.Update(dt);
        t += dt;
      }
      device_.Clear();
      canvas_->Draw(images_->Find(row.backdrop), 0, 0, 0, plat::kBlendOpaque);
      if (row.panel) canvas_->Draw(images_->Find("panel"), 0, 0, 0, plat::kBlendAlpha);
      if (!row.prop.empty()) canvas_->Draw(images_->Find(row.prop), 0, row.propX, row.propY, plat::kBlendAlpha);
      if (row.hero) {
        const plat::Image* hero = images_->Find("actor_walk");
        canvas_->DrawRotate(hero, walkFrame, heroX + kHeroW / 2.0f, heroY + 40, 0, 1, plat::kWhite, plat::kBlendAlpha,
                            row.facingLeft);
      }
      for (auto* s : held) s->Render(*canvas_, 0, 0);  // the holder's own pass
      for (int i = 0; i < manager.Count(); ++i)
        if (manager.Items(i)->Name != "dontpaint") manager.Items(i)->Render(*canvas_, 0, 0);
      device_.Present();

      SDL_Surface* shot = plat::CapturePresented(device_);
      if (!shot) continue;
      const PointF focus =
          row.hero ? PointF{nozzle().X + (row.facingLeft ? -1 : 1) * (sheet.cellW / 2.0f - 50), nozzle().Y - 10}
                   : PointF{row.x, row.y};
      SDL_Rect src{int(focus.X) - sheet.cellW / 2, int(focus.Y) - sheet.cellH / 2, sheet.cellW - 2, sheet.cellH - 2};
      src.x = std::clamp(src.x, 0, plat::Device::kWidth - src.w);
      src.y = std::clamp(src.y, 0, plat::Device::kHeight - src.h);
      SDL_Rect dst{int(c) * sheet.cellW, rowIndex * sheet.cellH, src.w, src.h};
      SDL_BlitSurface(shot, &src, page, &dst);
      SDL_FreeSurface(shot);
    }
    int live = 0;
    for (int i = 0; i < manager.Count(); ++i) live += manager.Items(i)->ParticleCount;
    std::printf("  at %.2f s: %d systems, %d particles\n", t, manager.Count(), live);
  }

  plat::Device device_;
  std::unique_ptr<plat::Canvas> canvas_;
  std::unique_ptr<plat::ImageSet> images_;
  std::vector<std::unique_ptr<plat::Archive>> archives_;
  const plat::Image* particles_ = nullptr;
};

std::vector<Sheet> Sheets() {
  std::vector<Sheet> sheets;

  Sheet streams{"streams.png", 340, 150, {0.1f, 0.3f, 0.6f, 1.2f}, {}};
  for (const char* kind : {"flow", "bigflow", "longflow"})
    for (bool left : {false, true})
      for (bool walk : {false, true}) {
        Row r;
        r.scripts = {std::string(kind) + (left ? "_l.pss" : "_r.pss")};
        r.hero = true;
        r.facingLeft = left;
        r.x = left ? 520 : 216;
        r.y = 380;
        if (walk) r.motion = left ? Motion::WalkLeft : Motion::WalkRight;
        if (walk) r.x += left ? 120 : -120;
        streams.rows.push_back(r);
      }
  sheets.push_back(streams);

  Sheet leaks{"leaks.png", 220, 200, {0.3f, 1.0f, 3.0f, 3.5f}, {}};
  for (int theme = 1; theme <= 4; ++theme) {
    Row r;
    const std::string t = std::to_string(theme);
    r.scripts = {t + "_tw1.pss", t + "_tw2.pss"};
    r.level = true;
    r.backdrop = t + "_bg";
    r.prop = "tube";
    r.propX = 372;
    r.propY = 300;
    r.x = 372 + 28;  // the pipe's middle ...
    r.y = 300 + 90;  // ... 10 px above its foot
    r.stopAt = 3.0f;
    leaks.rows.push_back(r);
  }
  sheets.push_back(leaks);

  Sheet bursts{"bursts.png", 220, 170, {0.05f, 0.2f, 0.45f, 0.9f}, {}};
  auto burst = [&](std::vector<std::string> names, float x, float y, bool panel = false) {
    Row r;
    r.scripts = std::move(names);
    r.x = x;
    r.y = y;
    r.panel = panel;
    bursts.rows.push_back(r);
  };
  burst({"monster_die.pss"}, 400, 380);
  burst({"washoff_splash.pss"}, 400, 380);
  burst({"clouds.pss"}, 400, 380);
  burst({"tube.pss"}, 400, 350);
  burst({"e3_fire_r.pss"}, 400, 380);
  burst({"e3_fire_l.pss"}, 400, 380);
  burst({"e4_fire_r.pss"}, 400, 380);
  burst({"e7_fire_r.pss"}, 400, 380);
  burst({"e7_fire_l.pss"}, 400, 380);
  burst({"bonus_stand.pss"}, 400, 380);
  burst({"score_change.pss"}, 430, 22, true);
  burst({"life_change.pss"}, 224, 44, true);
  burst({"bonus_dead.pss"}, 55, 44, true);
  sheets.push_back(bursts);
  return sheets;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path game, out = ".";
  float dt = 1.0f / 60;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--game")) game = argv[i + 1];
    else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    else if (!std::strcmp(argv[i], "--dt")) dt = std::strtof(argv[i + 1], nullptr);
    else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
  }
  if (game.empty()) {
    std::fprintf(stderr, "usage: effectpreview --game <game folder> --out <folder> [--dt seconds] [--only text]\n");
    return 2;
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  Previewer p;
  p.dt = (dt > 0 && dt <= 0.1f) ? dt : 1.0f / 60;
  std::string error;
  if (!p.Open(game, &error)) {
    std::fprintf(stderr, "effectpreview: %s\n", error.c_str());
    return 1;
  }
  for (Sheet s : Sheets()) {
    std::erase_if(s.rows, [&](const Row& r) {
      for (const auto& name : r.scripts)
        if (name.find(only) != std::string::npos) return false;
      return true;
    });
    if (s.rows.empty()) continue;
    if (!p.Draw(s, out)) {
      std::fprintf(stderr, "effectpreview: cannot write %s\n", (out / s.file).string().c_str());
      return 1;
    }
  }
  return 0;
}
