#pragma once
// The script table plus the running systems. The manager owns its systems;
// Spawn hands out borrowed references that stay valid until the system is
// stopped and empty (the next Update then frees it).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "particles/particle_script.h"
#include "particles/particle_system.h"

namespace plat {
class Archive;
struct Image;
}  // namespace plat

namespace particles {

class TXParticleManager {
 public:
  static constexpr int kMaxSystems = 100;
  static constexpr int kMaxNameLength = 255;

  explicit TXParticleManager(const plat::Image* image = nullptr) : Image(image) {}
  TXParticleManager(const TXParticleManager&) = delete;
  TXParticleManager& operator=(const TXParticleManager&) = delete;

  // Loads every ".pss" record of the archive in index order; returns how many.
  int LoadScripts(const plat::Archive& archive);
  // Adds the record's script (all zeros when it can't be read); returns its index.
  int LoadScript(const plat::Archive& archive, std::string_view recordName);
  // Appends a copy under the lower-cased name, cut to 255 characters.
  int AddScript(const TParticleScript& script, std::string_view name);
  // First script of that name in any case, or -1.
  int FindScript(std::string_view name) const;

  // Each yields nullptr for an unknown script or when 100 systems are running.
  TXParticleSystem* Spawn(std::string_view name, TPointF point);
  TXParticleSystem* SpawnByIndex(int index, TPointF point);
  TXParticleSystem* SpawnScript(const TParticleScript& script, const plat::Image* image, TPointF point);

  // Advances every system once and frees the finished ones (slot order changes).
  void Update(float dt);

  int Count() const { return count_; }
  TXParticleSystem* Items(int index) const;

  int ScriptCount() const { return int(scripts_.size()); }
  const TParticleScript* Script(int index) const;
  std::string ScriptName(int index) const;

  const plat::Image* Image = nullptr;  // given to every system spawned by name

 private:
  std::array<std::unique_ptr<TXParticleSystem>, kMaxSystems> systems_;
  int count_ = 0;
  std::vector<TParticleScript> scripts_;
  std::vector<std::string> names_;
};

}  // namespace particles
