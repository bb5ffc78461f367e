/*
 * Checks the archive reader against real zip files written with libzip into a temporary folder.
 * Each test writes its own file, in some cases changes the raw bytes, then opens it through
 * plat::Archive and looks at the records, the error text or the file itself. Failures must show as
 * an empty result with a message that names the cause, never as partial data.
 */
#include "platform/core/archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>

#include "support/run_game.h"

namespace fs = std::filesystem;

namespace {

struct Record {
  std::string name;
  std::string data;
  // Stored bytes also keep their length on disk, so a change to them leaves every offset in the
  // file valid.
  bool stored = false;  // no compression, so the test can find and damage the bytes
};

// The records must outlive the call to zip_close: the sources only point into their data, and
// libzip reads it when the archive is closed and written.
void WriteZip(const fs::path& file, const std::vector<Record>& records) {
  int code = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const Record& r : records) {
    // The last argument of 0 tells libzip not to free the buffer, which belongs to the string.
    zip_source_t* src = zip_source_buffer(z, r.data.data(), r.data.size(), 0);
    const zip_int64_t index = zip_file_add(z, r.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), r.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next step reads them.
void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Gives a missing record a text of its own, so that it cannot pass for an empty one.
std::string AsText(const std::optional<std::vector<std::uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<nothing>";
}

class ArchiveTest : public ::testing::Test {
 protected:
  fs::path Dir() const { return temp_.Path(); }
  testing_support::TempDir temp_;
};

TEST_F(ArchiveTest, ListsAndReadsRecords) {
  const std::string big(300000, 'w');  // larger than one read of the inflater
  WriteZip(Dir() / "test.fgg", {{"images.json", "{}"}, {"img/Cursor.png", big}, {"empty", ""}});

  plat::Archive archive;
  // The file name goes through the path resolver.
  ASSERT_TRUE(archive.Open(Dir().generic_string() + "/TEST.FGG")) << archive.Error();
  EXPECT_EQ(archive.Path(), (Dir() / "test.fgg").string());
  ASSERT_EQ(archive.RecordCount(), 3);
  EXPECT_EQ(archive.RecordName(0), "images.json");
  EXPECT_EQ(archive.RecordName(2), "empty");
  // An index outside the list gives an empty name on either side instead of failing.
  EXPECT_EQ(archive.RecordName(-1), "");
  EXPECT_EQ(archive.RecordName(3), "");

  EXPECT_EQ(AsText(archive.ReadRecord("images.json")), "{}");
  EXPECT_EQ(AsText(archive.ReadRecord(1)), big);
  EXPECT_EQ(AsText(archive.ReadRecord("EMPTY")), "");  // present but empty is not missing

  EXPECT_FALSE(archive.ReadRecord("img/none.png"));
  EXPECT_NE(archive.Error().find("img/none.png"), std::string::npos) << archive.Error();
  EXPECT_FALSE(archive.ReadRecord(3));
}

TEST_F(ArchiveTest, FindsRecordsExactFirstThenAnyCase) {
  WriteZip(Dir() / "names.fgg", {{"Readme", "a"}, {"README", "b"}, {"img/Cursor.png", "c"}});
  plat::Archive archive;
  ASSERT_TRUE(archive.Open((Dir() / "names.fgg").string())) << archive.Error();

  struct Case {
    const char* name;
    int index;
  } cases[] = {
      {"README", 1},         {"Readme", 0},          {"readme", 0},  // no exact match: the first in the archive
      {"IMG/cursor.PNG", 2}, {"img\\cursor.png", 2}, {"img/cursor", -1}, {"", -1},
  };
  // Slashes and backslashes match each other, but the whole name has to match: img/cursor without
  // its ending finds nothing, and neither does an empty name.
  for (const Case& c : cases) EXPECT_EQ(archive.FindRecord(c.name), c.index) << c.name;
}

TEST_F(ArchiveTest, RefusesFilesThatAreNotReadableArchives) {
  WriteZip(Dir() / "whole.fgg", {{"a.txt", std::string(5000, 'a')}, {"b.txt", "b"}});
  const std::string whole = ReadBytes(Dir() / "whole.fgg");
  // A zip keeps its directory at the end, so the first half alone has lost the part a reader
  // starts from.
  WriteBytes(Dir() / "truncated.fgg", whole.substr(0, whole.size() / 2));
  WriteBytes(Dir() / "text.fgg", "this is not an archive at all, just some text that is long enough");
  WriteBytes(Dir() / "empty.fgg", "");

  for (const char* name : {"missing.fgg", "truncated.fgg", "text.fgg", "empty.fgg"}) {
    // Update is tried as well because a mode that may write must not create or accept such a file
    // either.
    for (auto mode : {plat::Archive::Mode::ReadOnly, plat::Archive::Mode::Update}) {
      plat::Archive archive;
      EXPECT_FALSE(archive.Open((Dir() / name).string(), mode)) << name;
      EXPECT_FALSE(archive.IsOpen());
      EXPECT_NE(archive.Error().find(name), std::string::npos) << archive.Error();
      EXPECT_EQ(archive.RecordCount(), 0);
      EXPECT_FALSE(archive.ReadRecord("a.txt"));
    }
  }
  EXPECT_FALSE(fs::exists(Dir() / "missing.fgg"));  // never created
}

TEST_F(ArchiveTest, UpdateModeLeavesTheFileAsItWas) {
  WriteZip(Dir() / "full.fgg", {{"a.txt", "alpha"}});
  const std::string before = ReadBytes(Dir() / "full.fgg");
  {
    plat::Archive archive;
    ASSERT_TRUE(archive.Open((Dir() / "full.fgg").string(), plat::Archive::Mode::Update)) << archive.Error();
    EXPECT_EQ(AsText(archive.ReadRecord("A.TXT")), "alpha");
  }
  EXPECT_EQ(ReadBytes(Dir() / "full.fgg"), before);
}

TEST_F(ArchiveTest, DamagedRecordsGiveNothing) {
  const std::string payload = "a record whose bytes will be damaged on disk";
  WriteZip(Dir() / "damaged.fgg", {{"good.txt", "fine"}, {"bad.txt", payload, true}, {"huge.txt", "small", true}});
  std::string bytes = ReadBytes(Dir() / "damaged.fgg");

  // Flip one byte of the stored data: its checksum no longer matches.
  const std::size_t at = bytes.find(payload);
  ASSERT_NE(at, std::string::npos);
  // Turns the e of "record" into E; the length stays the same, so only the checksum can reveal it.
  bytes[at + 3] ^= 0x20;

  // Let the directory claim 300 MiB for the last record: it must be refused
  // before anything is allocated for it.
  const std::size_t dir = bytes.rfind(std::string("PK\x01\x02", 4));
  ASSERT_NE(dir, std::string::npos);
  const std::uint32_t claimed = 300u * 1024 * 1024;
  // The uncompressed size sits 24 bytes into a directory entry, lowest byte first: 300 MiB is
  // 0x12C00000 and is written as 00 00 C0 12. The search from the end found the entry of the last
  // record, huge.txt.
  for (int i = 0; i < 4; ++i) bytes[dir + 24 + i] = static_cast<char>((claimed >> (8 * i)) & 0xff);
  WriteBytes(Dir() / "damaged.fgg", bytes);

  plat::Archive archive;
  // Opening still succeeds: the damage concerns single records, shows only when they are read, and
  // must not spoil the good one.
  ASSERT_TRUE(archive.Open((Dir() / "damaged.fgg").string())) << archive.Error();
  EXPECT_EQ(AsText(archive.ReadRecord("good.txt")), "fine");

  EXPECT_FALSE(archive.ReadRecord("bad.txt"));
  EXPECT_NE(archive.Error().find("CRC"), std::string::npos) << archive.Error();

  EXPECT_FALSE(archive.ReadRecord("huge.txt"));
  EXPECT_NE(archive.Error().find("too large"), std::string::npos) << archive.Error();
}

}  // namespace
