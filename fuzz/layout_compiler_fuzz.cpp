// The data builder's layout compiler: any source either fails with a line
// number or gives JSON that the game's layout loader takes.
#include <cstdint>

#include "databuild/layout_compiler.h"
#include "fuzz_kit.h"
#include "platform/gui/gui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result = databuild::CompileLayout(fuzzkit::Text(data, size), "fuzz.layout");
  if (!result.ok()) {
    if (result.error.rfind("fuzz.layout:", 0) != 0) fuzzkit::Fail("an error without its line: " + result.error);
    return 0;
  }
  plat::gui::GuiRoot root;
  std::string error;
  if (!root.LoadLayout(result.json, &error)) fuzzkit::Fail("compiled JSON the loader refuses: " + error);
  return 0;
}
