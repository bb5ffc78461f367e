// Writes a seed corpus for every fuzz target from the built game folder and
// the sources: fuzz_seeds <game folder> <source folder> <out folder>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "databuild/archive_writer.h"
#include "persist/config_file.h"
#include "persist/encoded_text.h"
#include "persist/replay_file.h"
#include "platform/core/archive.h"

namespace fs = std::filesystem;

namespace {

fs::path gOut;

// Writes one seed under the target's own folder. A seed of the same name is replaced, so a record
// found in two archives keeps the bytes of the later one.
void Put(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path dir = gOut / target;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a folder whose name ends in ext, as seeds of target.
void PutFiles(const std::string& target, const fs::path& dir, const std::string& ext) {
  // A folder that is not there gives no seeds and no error.
  if (!fs::is_directory(dir)) return;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ext) Put(target, e.path().filename().string(), Read(e.path()));
}

// Encodes line by line, so the seed has the shape of a saved settings file and the fuzzer starts
// from text that decodes.
std::string ConfigFile(const persist::SavedSettings& s) {
  std::string text;
  for (const auto& line : persist::ConfigLines(s)) text += persist::EncodeLine(line) + "\r\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fuzz_seeds <game folder> <source folder> <out folder>\n");
    return 2;
  }
  const fs::path game = argv[1], source = argv[2];
  gOut = argv[3];

  PutFiles("map", game / "data", ".map");
  PutFiles("map_text", source / "assets" / "levels", ".txt");
  PutFiles("layout_compiler", source / "assets" / "layouts", ".layout");
  // The share description is optional: without it the share target gets no seed from here.
  if (fs::exists(game / "wdata" / "config.ini")) Put("share", "config.ini", Read(game / "wdata" / "config.ini"));

  // Particle records and layouts out of the archives; small archives of a few records.
  databuild::ArchiveWriter small;
  std::string error;
  for (const char* name : {"Data/data.fgg", "Data/gdata.fgg", "Data/gfx.fgg"}) {
    plat::Archive archive;
    // Unlike the folders above, these archives are required. Seeds written before the failure stay
    // on disk.
    if (!archive.Open((game / name).string())) {
      std::fprintf(stderr, "fuzz_seeds: %s\n", archive.Error().c_str());
      return 1;
    }
    for (int i = 0; i < archive.RecordCount(); ++i) {
      const std::string record = archive.RecordName(i);
      const auto bytes = archive.ReadRecord(i);
      if (!bytes) continue;
      const std::string text(bytes->begin(), bytes->end());
      if (record.ends_with(".pss")) {
        // The length 5 is needed because the literal starts with a zero byte, where a plain C
        // string would end. The particles target reads what follows its fixed-size record as
        // frame-time picks: 0 to 2 give 1/60 s, 3 gives 0.005 s and 4 gives 0.1 s.
        Put("particles", record, text + std::string("\x00\x01\x02\x03\x04", 5));
        // Particle records stop being added once the archive holds six; Contains keeps its names
        // unique.
        if (small.Count() < 6 && !small.Contains(record)) small.Add(record, *bytes, &error);
      } else if (record.ends_with(".json") && std::string(name) == "Data/gfx.fgg") {
        Put("layout", record, text);
        // One small layout only: the archive seed must stay under the fuzzer's length limit.
        if (text.size() < 1500 && !small.Contains(record)) small.Add(record, *bytes, &error);
      }
    }
  }
  if (!small.Write(gOut / "archive" / "small.fgg", &error)) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
    return 1;
  }

  persist::SavedSettings defaults;
  Put("config", "defaults.cfg", ConfigFile(defaults));
  persist::SavedSettings players;
  players.PlayerCount = 2;
  // An index from 0, so the current player is Bob.
  players.CurrentPlayer = 1;
  players.Players = {{"Ann", 16, 0}, {"Bob", 4, 0}};
  players.BoundKeyCount = 7;
  Put("config", "players.cfg", ConfigFile(players));

  // A short replay, whole and as its inflated body (the target reads both).
  persist::Replay replay;
  replay.version = "1.0";
  replay.profile = "Ann";
  // Frames 0 and 2 stay without events, so the seed holds both empty and filled frames.
  replay.frames.resize(3);
  replay.frames[1].ms = 16;
  replay.frames[1].events.resize(2);
  replay.frames[1].events[0].type = plat::InputEvent::Type::KeyDown;
  replay.frames[1].events[0].key = 37;
  replay.frames[1].events[1].type = plat::InputEvent::Type::MouseDown;
  replay.frames[1].events[1].x = 400;
  replay.frames[1].events[1].button = 1;
  replay.hashes = {{1, 12345}};
  const std::string replayFile = persist::WriteReplay(replay);
  Put("replay", "short.dfr", replayFile);
  // The body's length is stored low byte first from offset 5, after the four-letter mark and the
  // format byte. Bytes 0x2C 0x01 give 0x2C + 256 = 300. Just the low two bytes are read, so this
  // replay must stay below 65536 bytes inflated.
  std::string body(std::uint8_t(replayFile[5]) | std::uint8_t(replayFile[6]) << 8, '\0');
  uLongf bodySize = uLongf(body.size());
  // The packed data starts at 13: 4 for the mark, 1 for the format and 4 for each of the two
  // lengths.
  uncompress(reinterpret_cast<Bytef*>(body.data()), &bodySize, reinterpret_cast<const Bytef*>(replayFile.data() + 13),
             uLong(replayFile.size() - 13));
  Put("replay", "short.body", body);

  Put("server_ini", "score_server.ini", "# the score server\nserver=http://127.0.0.1:8080\nkey=w\n");
  Put("server_ini", "https.ini", "; other\r\nserver = https://scores.example.org/\r\nkey=Q\r\n");
  // The target leaves at once unless the reply begins with OK, so the first two seeds reach the
  // token code and the third takes the early way out.
  Put("server_reply", "ok", "OK|Drainfall|1|scores|a1b2c3d4|");
  Put("server_reply", "short", "OK|Drainfall|1|scores");
  Put("server_reply", "refused", "ERR maintenance");
  Put("input_script", "menus.txt",
      "# a walk through the menus\n10 key 13\n20 down 37\n25 up 37\n30 text Ann\n40 move 400 300\n"
      "50 click 410 320\n60 clickon b_mainmenu_options\n70 close\n80 deactivate\n81 activate\n90 shot a.png\n");
  Put("input_script", "pads.txt",
      "0 padadd\n0 padadd 2\n10 pad a\n20 paddown dpleft 2\n30 padup dpleft 2\n40 axis leftx -0.75\n"
      "41 axis righttrigger 1 2\n50 padremove 2\n");
  Put("client_address", "proxied", "10.0.0.0/24\n10.0.0.5\n1.2.3.4, 198.51.100.7, 10.0.0.9\n203.0.113.1");
  Put("client_address", "v6",
      "2001:db8::/32\n2001:db8::1\n::ffff:198.51.100.7\n/cgi/version.pl?hs&inf=X&prg=Drainfall");
  // An IPv4 prefix has at most 32 bits, so /33 is out of range.
  Put("client_address", "bad", "10.0.0.0/33\n127.0.0.1\n1.2.3.4, ");
  // The odd first byte selects the query-string branch. A hex escape takes in every hex digit
  // after it, so text starting with a digit or a to f would have to be a separate literal.
  Put("score_request", "version", "\x01version&prg=Drainfall");
  Put("score_request", "show", "\x01prg=Drainfall&show&type=1");
  // The zero byte selects the record branch and is built apart because a literal would end at it.
  // The target puts a fresh token in place of @T.
  Put("score_request", "record", std::string(1, '\0') + "type=0|name=Bob|score=1200|key=w|p=@T|add=NL|z=0000");
  std::printf("seeds written to %s\n", gOut.string().c_str());
  return 0;
}
