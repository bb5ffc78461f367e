/*
 * Looks up and reads the records of a zip archive through libzip. Open must succeed before the
 * other calls find anything; the handle it stores lasts until Close, the destructor or the next
 * Open. Reading by name goes through FindRecord to an index, and the read by index checks the
 * declared size before it allocates, then checks that the data is exactly that long. Failed opens
 * and reads leave their reason in error_.
 */
#include "platform/core/archive.h"

#include <zip.h>

#include <limits>

#include "platform/core/paths.h"

namespace plat {
namespace {

// No record of ours comes near this; anything larger is a damaged or hostile
// archive and must not make us allocate it.
constexpr zip_uint64_t kMaxRecordSize = 256ull * 1024 * 1024;

// Folds only ASCII letters and takes '\' for '/', so "Art\A.BMP" equals "art/a.bmp". Other bytes
// must match exactly, and folding changes no length, so unequal sizes are refused at once.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca == '\\') ca = '/';
    if (cb == '\\') cb = '/';
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    if (ca != cb) return false;
  }
  return true;
}

std::string OpenErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The text belongs to the error object, so it is copied out before zip_error_fini releases it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

Archive::~Archive() { Close(); }

bool Archive::Open(std::string_view name, Mode mode) {
  Close();
  error_.clear();
  path_ = Utf8Path(ResolvePath(name));

  // Never ZIP_CREATE: a missing archive is an error, not an empty new one.
  const int flags = mode == Mode::ReadOnly ? ZIP_RDONLY : 0;
  int code = 0;
  zip_ = zip_open(path_.c_str(), flags, &code);
  if (!zip_) {
    error_ = "cannot open archive " + path_ + ": " + OpenErrorText(code);
    return false;
  }
  return true;
}

void Archive::Close() {
  // Discard, never zip_close: closing would write pending changes and would
  // delete an archive that holds no records.
  if (zip_) zip_discard(zip_);
  zip_ = nullptr;
}

int Archive::RecordCount() const {
  if (!zip_) return 0;
  zip_int64_t count = zip_get_num_entries(zip_, 0);
  if (count < 0) return 0;
  if (count > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(count);
}

std::string Archive::RecordName(int index) const {
  if (!zip_ || index < 0 || index >= RecordCount()) return {};
  const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
  return name ? name : "";
}

int Archive::FindRecord(std::string_view name) const {
  if (!zip_) return -1;
  const int count = RecordCount();
  std::string exact(name);
  // c_str() would end at an embedded zero and could find a shorter name, so such a name skips the
  // direct lookup.
  if (exact.find('\0') == std::string::npos) {
    zip_int64_t found = zip_name_locate(zip_, exact.c_str(), ZIP_FL_ENC_GUESS);
    if (found >= 0 && found < count) return static_cast<int>(found);
  }
  // Walks the directory in order, so when several names differ from the wanted one only in case,
  // the lowest index wins.
  for (int i = 0; i < count; ++i) {
    const char* entry = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (entry && SameNameIgnoringCase(entry, name)) return i;
  }
  return -1;
}

std::optional<std::vector<std::uint8_t>> Archive::ReadRecord(std::string_view name) const {
  if (!zip_) {
    error_ = "no archive is open";
    return std::nullopt;
  }
  int index = FindRecord(name);
  if (index < 0) {
    error_ = "record " + std::string(name) + " not found in " + path_;
    return std::nullopt;
  }
  return ReadRecord(index);
}

std::optional<std::vector<std::uint8_t>> Archive::ReadRecord(int index) const {
  if (!zip_) {
    error_ = "no archive is open";
    return std::nullopt;
  }
  if (index < 0 || index >= RecordCount()) {
    error_ = "record number " + std::to_string(index) + " is outside " + path_;
    return std::nullopt;
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  const std::string label = RecordName(index) + " in " + path_;

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip_, entry, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    error_ = "cannot read record " + label + ": " + zip_strerror(zip_);
    return std::nullopt;
  }
  if (st.size > kMaxRecordSize) {
    error_ = "record " + label + " is too large (" + std::to_string(st.size) + " bytes)";
    return std::nullopt;
  }

  zip_file_t* file = zip_fopen_index(zip_, entry, 0);
  if (!file) {
    error_ = "cannot read record " + label + ": " + zip_strerror(zip_);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  try {
    // A failed allocation becomes an ordinary read error. The record has to be closed by hand on
    // this way out, since nothing else closes it.
    bytes.resize(static_cast<std::size_t>(st.size));
  } catch (const std::exception&) {
    zip_fclose(file);
    error_ = "out of memory reading record " + label;
    return std::nullopt;
  }

  // Read past the declared size by one byte so both a short and an overlong
  // record are noticed; libzip checks the CRC when the data runs out.
  zip_uint64_t total = 0;
  std::string failure;
  for (;;) {
    std::uint8_t extra = 0;
    // For 10 bytes delivered as 6 and 4, the reads ask for 10, then 4, then 1 into extra, and that
    // last one must return 0. A record of size 0 goes straight to extra, so an empty vector's data
    // pointer is not read into.
    std::uint8_t* dest = total < st.size ? bytes.data() + total : &extra;
    zip_uint64_t want = total < st.size ? st.size - total : 1;
    zip_int64_t got = zip_fread(file, dest, want);
    if (got < 0) {
      failure = zip_file_strerror(file);
      break;
    }
    if (got == 0) break;
    total += static_cast<zip_uint64_t>(got);
    if (total > st.size) {
      failure = "more data than the directory declares";
      break;
    }
  }
  zip_fclose(file);
  // An early end leaves total below the declared size. A read error already has its own text,
  // which is kept.
  if (failure.empty() && total != st.size) failure = "the data is truncated";
  if (!failure.empty()) {
    error_ = "record " + label + " is damaged: " + failure;
    return std::nullopt;
  }
  // Drops the reason of an earlier failed read, so Error() is empty after a success.
  error_.clear();
  return bytes;
}

}  // namespace plat
