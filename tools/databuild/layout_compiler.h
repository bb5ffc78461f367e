#pragma once
// Screen layouts: the indented source form (assets/layouts/*.layout) to the
// JSON the GUI loader reads. Both forms are described in docs/formats.md.
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

struct LayoutControl {
  std::string name;
  int line = 0;
};

struct LayoutCompileResult {
  std::string json;                     // {"forms": [...]}, empty on error
  std::string error;                    // "<file>:<line>: ..." on error
  std::vector<LayoutControl> controls;  // every control in source order, for checks across files
  bool ok() const { return error.empty(); }
};

LayoutCompileResult CompileLayout(std::string_view text, std::string_view fileName);

}  // namespace databuild
