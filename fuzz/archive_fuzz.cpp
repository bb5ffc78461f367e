// Archives (.fgg, zip files): opened, every record read, and the game's own
// readers of their records (particle scripts, screen layouts) run over them.
#include <cstdint>

#include "fuzz_kit.h"
#include "particles/particle_manager.h"
#include "platform/core/archive.h"
#include "platform/gui/gui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzzkit::Scratch() / "fuzz.fgg";
  fuzzkit::WriteBytes(file, std::span<const std::uint8_t>(data, size));
  plat::Archive archive;
  if (!archive.Open(file.string())) return 0;
  for (int i = 0; i < archive.RecordCount(); ++i) {
    (void)archive.ReadRecord(i);
    (void)archive.FindRecord(archive.RecordName(i));
  }
  particles::ParticleManager manager;
  manager.LoadScripts(archive);
  plat::gui::GuiRoot root;
  std::string error;
  root.LoadFromArchive(archive, &error);
  return 0;
}
