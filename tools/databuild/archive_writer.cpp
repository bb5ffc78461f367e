/*
 * Collects named records in memory and writes them out as one zip file, and also writes single
 * files the same careful way. Names are checked when a record is added, so writing can take the
 * list as it stands. Both kinds of output go to a ".partial" file beside the target and are
 * renamed over it once complete, so a failed write leaves the old file in place. Failures return
 * false and put a message in the error string, if one was given.
 */
#include "databuild/archive_writer.h"

#include <zip.h>

#include <cstdio>
#include <system_error>

namespace databuild {
namespace fs = std::filesystem;

namespace {

// Returns false in each case, so a caller can report and leave in one statement. A null error
// drops the message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

fs::path PartialPath(const fs::path& path) {
  fs::path partial = path;
  partial += ".partial";
  return partial;
}

bool MakeParent(const fs::path& path, std::string* error) {
  std::error_code ec;
  // A bare file name has no parent and needs no folder. A folder that exists already is no error.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) return Fail(error, path.parent_path().string() + ": cannot create folder: " + ec.message());
  return true;
}

// The partial file lies in the target's own folder, so the rename stays within one file system.
bool RenameIntoPlace(const fs::path& partial, const fs::path& path, std::string* error) {
  std::error_code ec;
  fs::rename(partial, path, ec);
  if (ec) {
    fs::remove(partial, ec);
    return Fail(error, path.string() + ": cannot replace: " + ec.message());
  }
  return true;
}

// libzip deletes an archive that holds no records instead of writing it; the
// game still expects the file, so an empty one is just the end record.
Bytes EmptyZip() {
  // 22 bytes is the length of a zip end record without a comment. Its counts and offsets stay 0,
  // which says "no entries".
  Bytes bytes(22, 0);
  bytes[0] = 'P';
  bytes[1] = 'K';
  bytes[2] = 5;
  bytes[3] = 6;
  return bytes;
}

// The length test must come first, or the subtraction would wrap around. Case matters: ".PNG" does
// not match ".png".
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// Accepts parts of ASCII letters, digits, '_', '-' and '.', joined by '/'. Empty parts fail, which
// rules out "/a", "a//b" and also "a/", since the loop runs once more when start equals the size.
bool IsSafeRelativeName(std::string_view name) {
  if (name.empty()) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

bool ArchiveWriter::Add(std::string name, Bytes bytes, std::string* error) {
  if (!IsSafeRelativeName(name)) return Fail(error, "bad record name '" + name + "'");
  // Must run before the name is moved into the list below.
  if (Contains(name)) return Fail(error, "record '" + name + "' added twice");
  records_.push_back({std::move(name), std::move(bytes)});
  return true;
}

bool ArchiveWriter::Add(std::string name, std::string_view text, std::string* error) {
  return Add(std::move(name), Bytes(text.begin(), text.end()), error);
}

bool ArchiveWriter::Contains(std::string_view name) const {
  for (const auto& r : records_)
    if (r.name == name) return true;
  return false;
}

bool ArchiveWriter::Write(const fs::path& path, std::string* error) const {
  // This path needs no libzip at all.
  if (records_.empty()) return WriteFileAtomic(path, EmptyZip(), error);
  if (!MakeParent(path, error)) return false;
  const fs::path partial = PartialPath(path);

  int code = 0;
  zip_t* z = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    std::string message = partial.string() + ": cannot create archive: " + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return Fail(error, message);
  }
  auto abandon = [&](const std::string& why) {
    zip_discard(z);
    std::error_code ec;
    fs::remove(partial, ec);
    return Fail(error, path.string() + ": " + why);
  };

  // 2020-01-01 00:00 in DOS form: a fixed stamp keeps rebuilt archives identical.
  const zip_uint16_t dosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
  for (const auto& r : records_) {
    // The 0 tells libzip not to free the buffer. It reads the bytes as late as zip_close, so
    // records_ must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, r.bytes.data(), r.bytes.size(), 0);
    if (!src) return abandon("cannot add '" + r.name + "': " + zip_strerror(z));
    const zip_int64_t index = zip_file_add(z, r.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // libzip takes over the source only when the add succeeds; after a failure it is still ours
      // to free.
      zip_source_free(src);
      return abandon("cannot add '" + r.name + "': " + zip_strerror(z));
    }
    // PNG is compressed already; storing it makes loading cheaper.
    const bool store = EndsWith(r.name, ".png");
    if (zip_set_file_compression(z, zip_uint64_t(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) < 0 ||
        zip_file_set_dostime(z, zip_uint64_t(index), 0, dosDate, 0) < 0)
      return abandon("cannot set up '" + r.name + "': " + zip_strerror(z));
  }
  // The archive is really written here. A failed close leaves the handle open, so abandon still
  // has to discard it.
  if (zip_close(z) < 0) return abandon(std::string("cannot write: ") + zip_strerror(z));
  return RenameIntoPlace(partial, path, error);
}

bool WriteFileAtomic(const fs::path& path, const void* data, std::size_t size, std::string* error) {
  if (!MakeParent(path, error)) return false;
  const fs::path partial = PartialPath(path);
  std::FILE* f = std::fopen(partial.c_str(), "wb");
  if (!f) return Fail(error, partial.string() + ": cannot create file");
  const bool written = (size == 0 || std::fwrite(data, 1, size, f) == size);
  // Closed even after a short write, and checked because buffered data may fail to reach the disk
  // only now.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::error_code ec;
    fs::remove(partial, ec);
    return Fail(error, path.string() + ": cannot write file");
  }
  return RenameIntoPlace(partial, path, error);
}

}  // namespace databuild
