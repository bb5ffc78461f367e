#pragma once
// What the score server tells its operator: one line per event on stderr
// (journald keeps each line as one entry, with its priority when stderr is
// the journal), and counters for /metrics in Prometheus' text format.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace scoreserver {

enum class LogLevel { Error = 3, Warning = 4, Info = 6 };

// One whole line, written with one write(2) so lines from several threads
// never mix: "2024-05-01T12:00:00.123Z message". Under systemd (JOURNAL_STREAM
// set) the line starts with "<3>" / "<4>" / "<6>" so journald files it under
// that priority. Control characters in message are shown as \xNN.
void LogLine(LogLevel level, std::string_view message);
// Per-request lines can be turned off (errors and changes of state stay).
void SetAccessLog(bool on);
bool AccessLogOn();

// Bytes a client chose, safe for one log line: printable ASCII kept, the
// rest as \xNN, cut to max characters (with "..." when cut).
std::string LogSafe(std::string_view text, std::size_t max = 200);

// A request target without the score code: the value of every "inf"
// parameter becomes "...", so the log never holds a record (nor its token).
std::string TargetForLog(std::string_view target);

// Database counters a store keeps for /metrics.
struct StoreStats {
  std::atomic<std::uint64_t> errors{0};        // statements or connections that failed
  std::atomic<std::uint64_t> poolTimeouts{0};  // requests that found no free connection in time
  std::atomic<int> poolSize{0};                // connections the pool may hold
  std::atomic<int> poolInUse{0};               // of them, lent to a request now
  std::atomic<int> up{1};                      // 1 while the database answers
};

// A latency histogram with fixed bounds (seconds).
class Histogram {
 public:
  static constexpr std::array<double, 13> kBounds = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1,
                                                     0.25,  0.5,    1,     2.5,  5,     10};
  void Observe(double seconds);
  // "name_bucket{le=...} n" lines, then name_sum and name_count.
  std::string Render(const std::string& name) const;

 private:
  std::array<std::atomic<std::uint64_t>, kBounds.size() + 1> buckets_{};
  std::atomic<std::uint64_t> count_{0};
  std::atomic<std::uint64_t> sumMicros_{0};
};

}  // namespace scoreserver
