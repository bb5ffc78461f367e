/*
 * Builds the whole game folder in memory and writes it out only when no step has reported an
 * error. Build::Run draws the art, then gathers fonts, particle scripts, layouts, sounds, the link
 * file, the share screen settings and the contact sheet. Results go through AddRecord into one of
 * four archives or through AddFile into a list of loose files. The steps keep going after an
 * error, so one run can report several problems. Their order matters, because later steps read the
 * art book filled by the first one and the licence target set by the fonts step.
 */
#include "databuild/game_builder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "art/art.h"
#include "databuild/archive_writer.h"
#include "databuild/contact_sheet.h"
#include "databuild/layout_compiler.h"
#include "databuild/particle_compiler.h"
#include "databuild/png_encode.h"
#include "databuild/share_config.h"
#include "sound/effects.h"
#include "sound/music.h"

namespace databuild {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct FontFace {
  const char* file;
  const char* package;  // Debian package; its copyright file is the licence we ship
};
// A rounded display face for titles, counters and "PAUSE", a clear sans for body text.
constexpr FontFace kDisplayFace{"/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf", "fonts-dosis"};
constexpr FontFace kBodyFace{"/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf", "fonts-open-sans"};
constexpr FontFace kFallbackFace{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"};

// One entry of fonts.json. The flag picks the display or the body face, so several names share one
// font file and differ in size and lettering.
struct NamedFont {
  const char* name;
  bool display;
  int size;
  int outline = 0, shadow = 0;  // title lettering: dark outline and drop shadow, pixels
};
// The greeting and "Level N" (hellotext) and "PAUSE" are lettered like the
// game's titles, so they read over any backdrop.
constexpr NamedFont kFonts[] = {
    {"hellotext", true, 44, 2, 3}, {"PAUSE", true, 96, 4, 6}, {"text18", false, 18},   {"text14", false, 14},
    {"text24", false, 24},         {"gamefont", true, 26},    {"sharetext", true, 48}, {"title", true, 36},
};

// Archive name -> file in the game folder, in the order they are written.
constexpr std::pair<const char*, const char*> kArchives[] = {
    {"data", "Data/data.fgg"}, {"gdata", "Data/gdata.fgg"}, {"data1", "data/data1.fgg"}, {"gfx", "Data/gfx.fgg"}};

constexpr const char* kShareConfigPath = "wdata/config.ini";
// Every licence on one page, for the share screen's licences button (named as
// the share screen names its files).
constexpr const char* kLicencePage = "licenses/all-licenses.txt";
// The same path as kLicencePage, written with a backslash. Change both together, or the share
// screen points at a file the build does not make.
constexpr const char* kLicencePageTarget = "licenses\\all-licenses.txt";
constexpr const char* kCommonLicences = "/usr/share/common-licenses";

// The cast matters: tolower is undefined for negative values, which a plain char above 0x7F can
// be.
std::string Lowered(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Nothing comes back when the file cannot be opened or reading breaks off. An empty file is a
// success with zero bytes, so callers that need content test for that themselves.
std::optional<Bytes> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The files of a folder whose names end with suffix, sorted so builds are repeatable.
std::vector<fs::path> SourcesIn(const fs::path& dir, const std::string& suffix) {
  // A missing folder sets ec and gives an empty list, not an error. The sort is needed because
  // directory iteration has no defined order, and records are stored in the order they are added.
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && EndsWith(it->path().filename().string(), suffix)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

// State of one build, meant for a single Run. The steps fill archives_, files_, shareConfig_ and
// contactSheet_, and WriteAll is the one place that changes the disk.
class Build {
 public:
  Build(const BuildOptions& options, std::ostream& log) : o_(options), log_(log) {
    for (const auto& [name, path] : kArchives) archives_[name];
  }

  bool Run() {
    if (!fs::is_directory(o_.assets)) {
      Error(o_.assets.string() + ": no such assets folder");
      return false;
    }
    // Pictures comes first because Layouts, ShareScreen and ContactSheet read book_. Fonts must
    // come before ShareScreen, which does nothing while readmeTarget_ is empty.
    Pictures();
    Fonts();
    Particles();
    Layouts();
    Sounds();
    PlayUrl();
    ShareScreen();
    ContactSheet();
    // Warnings are not counted, so a build with warnings alone is still written.
    if (errors_) {
      log_ << "databuild: " << errors_ << (errors_ == 1 ? " error" : " errors")
           << "; the game folder was not changed\n";
      return false;
    }
    return WriteAll();
  }

 private:
  // Counting here is what stops WriteAll later. Steps write "return Error(...)" to report and
  // leave in one statement.
  void Error(const std::string& message) {
    log_ << "databuild: error: " << message << "\n";
    ++errors_;
  }
  void Warn(const std::string& message) { log_ << "databuild: warning: " << message << "\n"; }

  // The archive must be one of the names in kArchives. Any other name would make a new map entry
  // that WriteAll does not visit, and the record would be missing from the game.
  void AddRecord(const std::string& archive, const std::string& name, Bytes bytes, const std::string& source) {
    std::string why;
    if (!archives_[archive].Add(name, std::move(bytes), &why)) Error(source + ": " + why);
  }

  // Queues a loose file for WriteAll, with its path relative to the game folder. Names that differ
  // only in case count as the same file, as they do on Windows: "Sounds/a" and "sounds/A" clash.
  void AddFile(const std::string& relative, Bytes bytes, const std::string& source) {
    if (!IsSafeRelativeName(relative)) return Error(source + ": bad output name '" + relative + "'");
    for (const auto& f : files_)
      if (Lowered(f.first) == Lowered(relative)) return Error(source + ": '" + relative + "' made twice");
    files_.emplace_back(relative, std::move(bytes));
  }

  // ---- pictures
  void Pictures() {
    // If drawing throws, the later steps still run on whatever the book holds by then, and the
    // counted error keeps anything from being written.
    try {
      art::DrawAllArt(book_);
    } catch (const std::exception& e) {
      return Error(std::string("drawing the art failed: ") + e.what());
    }
    // The keys double as the list of archives a picture may go into. The gfx archive is left out
    // because it holds the layouts, so a picture that asks for it is reported as an unknown
    // archive.
    std::map<std::string, Json> manifests;
    for (const auto& [name, path] : kArchives)
      if (std::string(name) != "gfx") manifests[name] = Json::array();
    std::set<std::string> seen;

    for (const art::Picture& p : book_.Pictures()) {
      const std::string where = "picture '" + p.name + "'";
      if (!IsSafeRelativeName(p.name) || p.name.find('/') != std::string::npos) {
        Error(where + ": bad name");
        continue;
      }
      // One set serves all archives and loose folders, so a name must be unique across the whole
      // book. That lets CheckLook find a picture by name alone.
      if (!seen.insert(Lowered(p.name)).second) {
        Error(where + ": drawn twice (names are looked up in any case)");
        continue;
      }
      // The size calls below give real values only for image surfaces, so other surface types are
      // turned away here.
      if (!p.surface || cairo_surface_status(p.surface.get()) != CAIRO_STATUS_SUCCESS ||
          cairo_surface_get_type(p.surface.get()) != CAIRO_SURFACE_TYPE_IMAGE) {
        Error(where + ": no usable surface");
        continue;
      }
      const int w = cairo_image_surface_get_width(p.surface.get()), h = cairo_image_surface_get_height(p.surface.get());
      // Either size being set counts as a grid, so a picture with a width but no height is
      // reported and not taken for a plain one.
      const bool gridded = p.patternWidth > 0 || p.patternHeight > 0;
      if (gridded) {
        if (p.patternWidth <= 0 || p.patternHeight <= 0 || p.patternWidth > w || p.patternHeight > h) {
          Error(where + ": pattern " + std::to_string(p.patternWidth) + " x " + std::to_string(p.patternHeight) +
                " does not fit the " + std::to_string(w) + " x " + std::to_string(h) + " picture");
          continue;
        }
        // Only whole cells count. A 256 x 128 picture with 64 x 64 patterns has 4 * 2 = 8 cells,
        // so a count of 8 passes and 9 is an error. Fewer patterns than cells is fine.
        const int cells = (w / p.patternWidth) * (h / p.patternHeight);
        if (p.patternCount < 1 || p.patternCount > cells) {
          Error(where + ": " + std::to_string(p.patternCount) + " patterns, but the grid has " + std::to_string(cells) +
                " cells");
          continue;
        }
      }
      Bytes png;
      std::string why;
      if (!EncodePng(p.surface.get(), &png, &why)) {
        Error(where + ": " + why);
        continue;
      }
      // These two are folders of loose files, not archives, so their pictures get no manifest
      // entry.
      if (p.archive == "wdata" || p.archive == "icons") {
        AddFile(p.archive + "/" + p.name + ".png", std::move(png), where);
        continue;
      }
      auto manifest = manifests.find(p.archive);
      if (manifest == manifests.end()) {
        Error(where + ": unknown archive '" + p.archive + "' (data, gdata, data1, wdata or icons)");
        continue;
      }
      const std::string record = "img/" + p.name + ".png";
      AddRecord(p.archive, record, std::move(png), where);
      // A picture without a grid is listed with pattern sizes 0 and a count of 1.
      manifest->second.push_back(Json{{"name", p.name},
                                      {"record", record},
                                      {"pattern_width", gridded ? p.patternWidth : 0},
                                      {"pattern_height", gridded ? p.patternHeight : 0},
                                      {"pattern_count", gridded ? p.patternCount : 1}});
    }
    // Every picture archive gets a manifest, even an empty one, so the game can tell it holds none.
    for (auto& [archive, list] : manifests)
      AddRecord(archive, "images.json", ToBytes(Json{{"images", std::move(list)}}.dump(1) + "\n"), "images.json");
  }

  static Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

  // ---- fonts
  const FontFace* PickFace(const FontFace& wanted, const char* role) {
    // The result points at the argument itself, so the caller must pass a face that outlives its
    // use, such as the constants above.
    if (fs::is_regular_file(wanted.file)) return &wanted;
    if (fs::is_regular_file(kFallbackFace.file)) {
      Warn(std::string(wanted.file) + " is missing (package " + wanted.package + "); the " + role +
           " face falls back to " + kFallbackFace.file);
      return &kFallbackFace;
    }
    Error(std::string("no ") + role + " face: neither " + wanted.file + " nor " + kFallbackFace.file + " exists");
    return nullptr;
  }

  // Ships the chosen faces with their licences, builds the combined licence page, then lists the
  // named fonts in fonts.json. Leaving early when a face is missing keeps readmeTarget_ empty,
  // which tells ShareScreen to stay silent.
  void Fonts() {
    const FontFace* display = PickFace(kDisplayFace, "display");
    const FontFace* body = PickFace(kBodyFace, "body");
    if (!display || !body) return;
    Json list = Json::array();
    std::string page = LicencePageHead();
    // A set, because two fonts may name the same licence, and AddFile would report the second copy
    // as made twice.
    std::set<std::string> commonLicences;
    for (const FontFace* face : {display, body}) {
      const std::string record = "fonts/" + fs::path(face->file).filename().string();
      if (archives_["data"].Contains(record)) continue;  // both roles on the fallback face
      auto bytes = ReadFile(face->file);
      if (!bytes || bytes->empty()) {
        Error(std::string(face->file) + ": cannot read the font");
        continue;
      }
      AddRecord("data", record, std::move(*bytes), face->file);
      const fs::path licence = fs::path("/usr/share/doc") / face->package / "copyright";
      auto text = ReadFile(licence);
      if (!text) {
        Error(licence.string() + ": cannot read the licence of " + face->file + "; fonts do not ship without it");
        continue;
      }
      page += LicenceSection(
          std::string("Font ") + fs::path(face->file).filename().string() + " (Debian package " + face->package + ")",
          *text);
      for (const std::string& name : CommonLicenceNames(*text)) commonLicences.insert(name);
      // The text is moved away here, so the page section and the search for common licences have
      // to come before this line.
      AddFile(std::string("licenses/") + face->package + ".txt", std::move(*text), licence.string());
    }
    // A copyright file may give a licence by name only, its text left in
    // Debian's common-licenses; the text ships with the font all the same.
    for (const std::string& name : commonLicences) {
      const fs::path file = fs::path(kCommonLicences) / name;
      auto text = ReadFile(file);
      if (!text || text->empty()) {
        Error(file.string() + ": cannot read a licence the fonts name; fonts do not ship without it");
        continue;
      }
      page += LicenceSection("The " + name + " licence, as the fonts above name it", *text);
      AddFile("licenses/" + name + ".txt", std::move(*text), file.string());
    }
    AddFile(kLicencePage, ToBytes(page), "the licence page");
    for (const auto& f : kFonts) {
      // The record name comes from the face actually picked, so after a fallback the entries point
      // at the font that was packed.
      Json font{{"name", f.name},
                {"record", "fonts/" + fs::path((f.display ? display : body)->file).filename().string()},
                {"size", f.size}};
      // Left out when zero, so plain fonts carry no lettering keys.
      if (f.outline > 0) font["outline"] = f.outline;
      if (f.shadow > 0) font["shadow"] = f.shadow;
      list.push_back(std::move(font));
    }
    AddRecord("data", "fonts.json", ToBytes(Json{{"fonts", std::move(list)}}.dump(1) + "\n"), "fonts.json");
    // The share screen's first button shows every licence: ours and the fonts'.
    readmeTarget_ = kLicencePageTarget;
  }

  // The licence page opens with the project's own licence; each font's
  // follows in full.
  std::string LicencePageHead() {
    // Without an explicit licence option, the file is looked for beside the assets folder:
    // "game/assets" leads to "game/LICENSE".
    const fs::path file = o_.license.empty() ? o_.assets.parent_path() / "LICENSE" : o_.license;
    auto text = ReadFile(file);
    if (!text) {
      // The empty head returned after this does not reach the game, because the error stops the
      // writing.
      Error(file.string() + ": cannot read the game's licence for " + kLicencePage);
      return {};
    }
    return "Drainfall: the licences\n"
           "\n"
           "The game's code and everything its build makes (pictures, sounds, music,\n"
           "levels, screen layouts, particle scripts, icons) are under the MIT licence.\n"
           "The fonts keep their own licences. Each licence follows in full.\n" +
           LicenceSection("Drainfall (MIT licence)", *text);
  }

  // The licences a Debian copyright file leaves in common-licenses
  // ("/usr/share/common-licenses/Apache-2.0"), by plain file name only.
  static std::vector<std::string> CommonLicenceNames(const Bytes& copyright) {
    const std::string text(copyright.begin(), copyright.end());
    const std::string folder = std::string(kCommonLicences) + "/";
    std::vector<std::string> names;
    // Finds each mention of the folder and reads the file name after it.
    // "/usr/share/common-licenses/Apache-2.0." is first read as "Apache-2.0." and then loses its
    // last dot. Repeated names stay in the list; the caller's set merges them.
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 1)) {
      std::size_t end = at + folder.size();
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                   text[end] == '-' || text[end] == '+' || text[end] == '_'))
        ++end;
      std::string name = text.substr(at + folder.size(), end - at - folder.size());
      while (!name.empty() && name.back() == '.') name.pop_back();  // the end of a sentence
      // The scan stops at a slash and a leading dot is refused here, so a name cannot lead out of
      // the common-licenses folder.
      if (!name.empty() && name.front() != '.') names.push_back(std::move(name));
    }
    return names;
  }

  // Frames one licence with a title between two rules. The closing newline makes sure the next
  // section starts on its own line even if the text does not end with one.
  static std::string LicenceSection(const std::string& title, const Bytes& text) {
    const std::string rule(72, '=');
    std::string section = "\n" + rule + "\n" + title + "\n" + rule + "\n\n";
    section.append(text.begin(), text.end());
    if (section.back() != '\n') section += '\n';
    return section;
  }

  // ---- particle scripts
  void Particles() {
    // Compiles each script and stores it in the archive that the compile result names. A script
    // that fails is reported and skipped, so the others are still checked.
    for (const fs::path& file : SourcesIn(o_.assets / "particles", ".pss.txt")) {
      auto text = ReadFile(file);
      if (!text) {
        Error(file.string() + ": cannot read");
        continue;
      }
      auto result = CompileParticleScript(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()),
                                          file.string());
      if (!result.ok()) {
        Error(result.error);
        continue;
      }
      std::string name = file.filename().string();
      // Only ".txt" is cut off: "smoke.pss.txt" becomes the record "smoke.pss". The suffix filter
      // above guarantees the name is long enough.
      name.resize(name.size() - std::string(".txt").size());
      AddRecord(result.archive, name, std::move(result.bytes), file.string());
    }
  }

  // ---- layouts
  void Layouts() {
    const auto sources = SourcesIn(o_.assets / "layouts", ".layout");
    if (sources.empty()) Warn((o_.assets / "layouts").string() + ": no layouts");
    // Filled across all layout files, so a control name must be unique in the whole set and not
    // just in its own file.
    std::map<std::string, std::string> controlAt;  // lower-cased control name -> "file:line"
    for (const fs::path& file : sources) {
      auto text = ReadFile(file);
      if (!text) {
        Error(file.string() + ": cannot read");
        continue;
      }
      auto result =
          CompileLayout(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), file.string());
      if (!result.ok()) {
        Error(result.error);
        continue;
      }
      for (const auto& control : result.controls) {
        const std::string here = file.string() + ":" + std::to_string(control.line);
        // emplace leaves an existing entry alone, so each repeat is reported against the place
        // where the name first appeared.
        auto [it, fresh] = controlAt.emplace(Lowered(control.name), here);
        if (!fresh) Error(here + ": control '" + control.name + "' is also at " + it->second);
      }
      // Parses the compiled text again, so the check runs on the same JSON that goes into the
      // archive.
      CheckLayout(Json::parse(result.json), file.string());
      AddRecord("gfx", file.stem().string() + ".json", ToBytes(result.json), file.string());
    }
  }

  // Looks and fonts name things this builder makes; a typo shows here rather
  // than as a blank control in the game.
  void CheckLayout(const Json& j, const std::string& file) {
    // Walks the tree from the top. An object with both "type" and "name" is treated as a control:
    // its font is compared with kFonts in any case, and its direct members that hold an "image"
    // are passed to CheckLook. Problems found here are warnings and do not stop the build.
    if (j.is_array()) {
      for (const auto& item : j) CheckLayout(item, file);
      return;
    }
    if (!j.is_object()) return;
    if (j.contains("type") && j.contains("name")) {
      const std::string name = j["name"].get<std::string>();
      if (j.contains("font")) {
        const std::string font = Lowered(j["font"].get<std::string>());
        bool known = false;
        for (const auto& f : kFonts) known = known || Lowered(f.name) == font;
        if (!known) Warn(file + ": control '" + name + "' uses unknown font '" + j["font"].get<std::string>() + "'");
      }
      for (const auto& [key, value] : j.items())
        if (value.is_object() && value.contains("image")) CheckLook(value, file, name, key);
    }
    // Goes down into arrays and nested objects. Objects with an "image" are skipped, since they
    // are looks, not containers of controls.
    for (const auto& [key, value] : j.items())
      if (value.is_array() || (value.is_object() && !value.contains("image"))) CheckLayout(value, file);
  }

  // Checks that a look names a picture in the book and a pattern it has. Patterns count from 0, so
  // with 8 patterns 7 passes and 8 gives a warning; a picture without a grid has just pattern 0.
  // Pictures of the wdata folder are not accepted as a match.
  void CheckLook(const Json& look, const std::string& file, const std::string& control, const std::string& key) {
    const std::string image = look["image"].get<std::string>();
    const int pattern = look["pattern"].get<int>();
    const art::Picture* found = nullptr;
    for (const auto& p : book_.Pictures())
      if (p.archive != "wdata" && Lowered(p.name) == Lowered(image)) found = &p;
    const std::string where = file + ": control '" + control + "' " + key + "=" + image + ":" + std::to_string(pattern);
    if (!found) Warn(where + ": no such picture (yet)");
    else if (pattern >= (found->patternWidth > 0 ? found->patternCount : 1))
      Warn(where + ": the picture has " + std::to_string(found->patternWidth > 0 ? found->patternCount : 1) +
           " patterns");
  }

  // ---- sounds
  void Sounds() {
    // Effects and music are gathered into one list first, so both pass the same checks. If either
    // throws, no sound is added at all. A music file with the same name as an effect is caught by
    // AddFile.
    std::vector<sound::SoundFile> files;
    try {
      files = sound::SynthesiseEffects();
      if (files.empty()) Warn("no sound effects were made");
      auto music = sound::ComposeMusic();
      if (music.empty()) Warn("no music was made");
      for (auto& m : music) files.push_back(std::move(m));
    } catch (const std::exception& e) {
      return Error(std::string("making the sounds failed: ") + e.what());
    }
    for (auto& [name, bytes] : files) {
      if (!IsSafeRelativeName(name) || name.find('/') != std::string::npos) {
        Error("sound '" + name + "': bad file name");
        continue;
      }
      if (bytes.empty()) {
        Error("sound '" + name + "': no bytes");
        continue;
      }
      AddFile("Sounds/" + name, std::move(bytes), "sound '" + name + "'");
    }
  }

  // Turns the home page address into play.url. An address that PlayUrlText refuses is an error, so
  // a build with a bad link writes nothing.
  void PlayUrl() {
    if (o_.homeUrl.empty()) return;  // no publisher page: no link file, nothing opens
    std::string text, why;
    if (!PlayUrlText(o_.homeUrl, &text, &why)) return Error("--home-url: " + why);
    AddFile("play.url", ToBytes(text), "play.url");
  }

  void ShareScreen() {
    std::string why;
    if (readmeTarget_.empty()) return;  // the fonts failed; that error is reported already
    // A failure here is only a warning: shareConfig_ stays empty, and WriteAll then removes any
    // older config file instead of writing one.
    shareConfig_ = ShareConfigText(book_, readmeTarget_, &why);
    if (!shareConfig_)
      Warn(std::string(kShareConfigPath) + " not written: " + why + "; the game will close without the share screen");
  }

  // Renders into memory only, and does so even after earlier errors. The bytes reach the disk in
  // WriteAll, so a failed build leaves an older sheet untouched.
  void ContactSheet() {
    if (o_.contactSheet.empty()) return;
    std::string why;
    if (!RenderContactSheet(book_, &contactSheet_, &why)) Error(why);
  }

  // Writes archives first, then loose files, the share settings and the contact sheet. A failed
  // write is logged and makes the result false, but the remaining files are still written, so one
  // run names every target that failed.
  bool WriteAll() {
    std::string why;
    bool ok = true;
    // The write runs before check is entered, so the why it reads by reference already holds the
    // message of that write.
    auto check = [&](bool written) {
      if (!written) {
        log_ << "databuild: error: " << why << "\n";
        ok = false;
      }
    };
    for (const auto& [name, path] : kArchives) check(archives_[name].Write(o_.out / path, &why));
    for (const auto& [relative, bytes] : files_) check(WriteFileAtomic(o_.out / relative, bytes, &why));
    if (shareConfig_) {
      check(WriteFileAtomic(o_.out / kShareConfigPath, *shareConfig_, &why));
    } else {
      // A config.ini left from an earlier build may name pictures that are gone.
      std::error_code ec;
      // The error code form does not throw, and a file that was not there is no problem. The same
      // goes for play.url below.
      fs::remove(o_.out / kShareConfigPath, ec);
    }
    if (o_.homeUrl.empty()) {
      // A link left from a build that had a home page must not ship.
      std::error_code ec;
      fs::remove(o_.out / "play.url", ec);
    }
    // This path is used as given and is not placed under the output folder.
    if (!o_.contactSheet.empty()) check(WriteFileAtomic(o_.contactSheet, contactSheet_, &why));
    return ok;
  }

  // Held by reference, like the log, so both must outlive the Build object.
  const BuildOptions& o_;
  std::ostream& log_;
  int errors_ = 0;
  art::ArtBook book_;
  std::map<std::string, ArchiveWriter> archives_;
  // A vector keeps the order of adding; AddFile searches it for duplicates.
  std::vector<std::pair<std::string, Bytes>> files_;  // relative to the game folder
  // Set at the end of Fonts, so an empty value means that step gave up early.
  std::string readmeTarget_;
  std::optional<std::string> shareConfig_;
  Bytes contactSheet_;
};

}  // namespace

bool PlayUrlText(const std::string& url, std::string* text, std::string* error) {
  const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  const std::size_t hostStart = url.find("//") + 2;
  bool plain = scheme && url.size() > hostStart;
  // Refusing control characters matters because the address goes into a line-based file, where a
  // line break inside it would start a new entry.
  for (unsigned char c : url) plain = plain && c > 0x20 && c < 0x7F;
  if (!plain) {
    *error = "'" + url + "' is not a plain http(s) address";
    return false;
  }
  *text = "[InternetShortcut]\r\nURL=" + url + "\r\n";
  return true;
}

// The temporary Build lives until Run returns, so its references to options and log stay valid
// throughout.
bool BuildGameFolder(const BuildOptions& options, std::ostream& log) { return Build(options, log).Run(); }

}  // namespace databuild
