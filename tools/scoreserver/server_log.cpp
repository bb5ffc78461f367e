/*
 * Builds the server's log lines and latency histograms. Text from a client goes through LogSafe or
 * TargetForLog before a caller puts it in a message, and LogLine then adds the time and writes the
 * line to stderr. Histogram keeps separate atomic counters, so requests can record times without a
 * lock while Render reads them.
 */
#include "scoreserver/server_log.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace scoreserver {

namespace {

std::atomic<bool> accessLog{true};

bool UnderJournal() {
  // Read once, at the first log line; later changes to the environment have no effect.
  static const bool journal = std::getenv("JOURNAL_STREAM") != nullptr;
  return journal;
}

}  // namespace

void SetAccessLog(bool on) { accessLog = on; }
bool AccessLogOn() { return accessLog; }

std::string LogSafe(std::string_view text, std::size_t max) {
  std::string out;
  out.reserve(std::min(text.size(), max) + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The limit is on output, checked before each input byte, so an escape is kept whole: with max
    // 5, four letters and a newline give 8 characters. The dots appear only if input remains.
    if (out.size() >= max) {
      out += "...";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a typed "\x0a" cannot pass for an escaped newline.
    if (c >= 32 && c < 127 && c != '\\') {
      out += char(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// Copies the query part by part, so "/s?version&inf=abc&x=1" becomes "/s?version&inf=...&x=1";
// order and empty parts survive.
std::string TargetForLog(std::string_view target) {
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) return std::string(target);
  std::string out(target.substr(0, question + 1));
  std::string_view query = target.substr(question + 1);
  bool first = true;
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    if (!first) out += '&';
    first = false;
    const std::size_t eq = part.find('=');
    if (eq != std::string_view::npos && part.substr(0, eq) == "inf") out += "inf=...";
    else out += part;
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

void LogLine(LogLevel level, std::string_view message) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const int millis = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::string line;
  line.reserve(message.size() + 40);
  if (UnderJournal()) line += "<" + std::to_string(int(level)) + ">";
  line += stamp;
  char ms[8];
  std::snprintf(ms, sizeof ms, ".%03dZ ", millis);
  line += ms;
  // A newline inside the message becomes "?", which keeps one event on one line.
  for (char c : message) line += (static_cast<unsigned char>(c) < 32 ? '?' : c);
  line += '\n';
  // One write: lines from several threads never interleave (stderr is
  // unbuffered, and a pipe or the journal takes up to 4 KB at once).
  std::size_t done = 0;
  // A short write resumes where it stopped; an error gives up the rest of the line.
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += std::size_t(n);
  }
}

void Histogram::Observe(double seconds) {
  // Bounds are inclusive: 0.25 s lands in bucket 7, and 12 s passes them all into the extra last
  // bucket.
  std::size_t i = 0;
  while (i < kBounds.size() && seconds > kBounds[i]) ++i;
  ++buckets_[i];
  ++count_;
  sumMicros_ += std::uint64_t(seconds < 0 ? 0 : seconds * 1e6);
}

std::string Histogram::Render(const std::string& name) const {
  std::string out;
  std::uint64_t cumulative = 0;
  char line[160];
  for (std::size_t i = 0; i < kBounds.size(); ++i) {
    // Observe raises a single bucket, so the running total that "le" calls for is made here.
    cumulative += buckets_[i];
    std::snprintf(line, sizeof line, "%s_bucket{le=\"%g\"} %llu\n", name.c_str(), kBounds[i],
                  (unsigned long long)cumulative);
    out += line;
  }
  cumulative += buckets_[kBounds.size()];
  std::snprintf(line, sizeof line, "%s_bucket{le=\"+Inf\"} %llu\n%s_sum %.6f\n%s_count %llu\n", name.c_str(),
                (unsigned long long)cumulative, name.c_str(), double(sumMicros_.load()) / 1e6, name.c_str(),
                (unsigned long long)count_.load());
  out += line;
  return out;
}

}  // namespace scoreserver
