/*
 * Keeps the effect scripts and runs the systems started from them. Loading fills scripts_ and
 * names_ side by side, so one index serves both; spawning by name looks up that index, copies the
 * script into a fresh system and puts it in the next free slot. Slots 0 to count_ - 1 are the
 * running ones, and Update keeps them free of gaps as systems finish.
 */
#include "particles/particle_manager.h"

#include "platform/core/archive.h"

namespace particles {
namespace {

std::string Lowered(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Case matters here, unlike in lookups by name: a record ending in ".PSS" is skipped.
bool IsScriptRecord(std::string_view name) { return name.ends_with(".pss"); }

}  // namespace

int ParticleManager::LoadScripts(const plat::Archive& archive) {
  int found = 0;
  for (int i = 0; i < archive.RecordCount(); ++i) {
    const std::string name = archive.RecordName(i);
    if (!IsScriptRecord(name)) continue;
    LoadScript(archive, name);
    ++found;
  }
  return found;
}

int ParticleManager::LoadScript(const plat::Archive& archive, std::string_view recordName) {
  // An unreadable record still takes its name, with an all-zero script that
  // never emits: callers spawning it get an effect that simply shows nothing.
  ParticleSystem reader(0);
  reader.LoadFromArchive(archive, recordName);
  return AddScript(reader.Script, recordName);
}

int ParticleManager::AddScript(const ParticleScript& script, std::string_view name) {
  std::string stored = Lowered(name.substr(0, kMaxNameLength));
  scripts_.push_back(script);
  names_.push_back(std::move(stored));
  return int(scripts_.size()) - 1;
}

// Names may repeat, and then the script added first wins.
int ParticleManager::FindScript(std::string_view name) const {
  const std::string wanted = Lowered(name);
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == wanted) return int(i);
  return -1;
}

ParticleSystem* ParticleManager::Spawn(std::string_view name, PointF point) {
  return SpawnByIndex(FindScript(name), point);
}

ParticleSystem* ParticleManager::SpawnByIndex(int index, PointF point) {
  // Also catches the -1 that FindScript gives for an unknown name.
  if (index < 0 || index >= ScriptCount()) return nullptr;
  return SpawnScript(scripts_[std::size_t(index)], Image, point);
}

ParticleSystem* ParticleManager::SpawnScript(const ParticleScript& script, const plat::Image* image, PointF point) {
  if (count_ >= kMaxSystems) return nullptr;
  auto system = std::make_unique<ParticleSystem>(ParticleSystem::kDefaultCapacity);
  // A copy, so the running system does not depend on scripts_, which may reallocate as scripts are
  // added.
  system->Script = script;
  system->Image = image;
  system->Emitters.push_back({0, 0});
  system->MoveTo(point, false);
  system->Start();
  systems_[std::size_t(count_)] = std::move(system);
  return systems_[std::size_t(count_++)].get();
}

void ParticleManager::Update(float dt) {
  int i = 0;
  while (i < count_) {
    ParticleSystem& system = *systems_[std::size_t(i)];
    system.Update(dt);
    if (system.EmitTime < 0 && system.ParticleCount == 0) {
      // The last slot fills the hole and is updated in this same pass.
      const int last = count_ - 1;
      // With three running and slot 0 finished, slot 2 moves to 0, count_ becomes 2 and i stays 0
      // for the moved system.
      systems_[std::size_t(i)].reset();
      if (i != last) systems_[std::size_t(i)] = std::move(systems_[std::size_t(last)]);
      --count_;
    } else {
      ++i;
    }
  }
}

ParticleSystem* ParticleManager::Items(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  return systems_[std::size_t(index)].get();
}

const ParticleScript* ParticleManager::Script(int index) const {
  if (index < 0 || index >= ScriptCount()) return nullptr;
  // Points into the vector: adding another script may move the table and leave this pointer
  // dangling.
  return &scripts_[std::size_t(index)];
}

std::string ParticleManager::ScriptName(int index) const {
  if (index < 0 || index >= ScriptCount()) return {};
  return names_[std::size_t(index)];
}

}  // namespace particles
