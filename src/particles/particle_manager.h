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

class ParticleManager {
 public:
  static constexpr int kMaxSystems = 100;
  static constexpr int kMaxNameLength = 255;

  explicit ParticleManager(const plat::Image* image = nullptr) : Image(image) {}
  ParticleManager(const ParticleManager&) = delete;
  ParticleManager& operator=(const ParticleManager&) = delete;

  // Loads every ".pss" record of the archive in index order; returns how many.
  int LoadScripts(const plat::Archive& archive);
  // Adds the record's script (all zeros when it can't be read); returns its index.
  int LoadScript(const plat::Archive& archive, std::string_view recordName);
  // Appends a copy under the lower-cased name, cut to 255 characters.
  int AddScript(const ParticleScript& script, std::string_view name);
  // First script of that name in any case, or -1.
  int FindScript(std::string_view name) const;

  // Each yields nullptr for an unknown script or when 100 systems are running.
  ParticleSystem* Spawn(std::string_view name, PointF point);
  ParticleSystem* SpawnByIndex(int index, PointF point);
  ParticleSystem* SpawnScript(const ParticleScript& script, const plat::Image* image, PointF point);

  // Advances every system once and frees the finished ones (slot order changes).
  void Update(float dt);

  int Count() const { return count_; }
  ParticleSystem* Items(int index) const;

  int ScriptCount() const { return int(scripts_.size()); }
  const ParticleScript* Script(int index) const;
  std::string ScriptName(int index) const;

  const plat::Image* Image = nullptr;  // given to every system spawned by name

 private:
  std::array<std::unique_ptr<ParticleSystem>, kMaxSystems> systems_;
  int count_ = 0;
  std::vector<ParticleScript> scripts_;
  std::vector<std::string> names_;
};

}  // namespace particles
