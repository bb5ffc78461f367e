/*
 * Picks the database engine for a store, tracks outages for the engines and makes tokens. Engines
 * report errors through Failed and successes through Answered, which together turn a run of errors
 * into one logged outage. A mutex guards the outage fields; the atomic up flag spares Answered the
 * lock while all is well.
 */
#include "scoreserver/score_store.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace scoreserver {

bool ScoreStore::IsPostgres(const std::string& where) {
  if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0) return true;
  // libpq's keyword form names at least a host, a database or a service.
  for (const char* keyword : {"host=", "hostaddr=", "dbname=", "service="}) {
    const std::size_t at = where.find(keyword);
    // A keyword counts only at the start or after a space: in "myhost=1.db" the "y" before "host="
    // leaves it an SQLite path.
    if (at != std::string::npos && (at == 0 || where[at - 1] == ' ')) return true;
  }
  return false;
}

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& where, std::string* error, const TokenRules& rules,
                                             int connections, const DbLimits& limits) {
  if (IsPostgres(where)) return OpenPostgresStore(where, rules, connections, limits, error);
  return OpenSqliteStore(where, rules, limits, error);
}

namespace {
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

void ScoreStore::Failed(const std::string& what) {
  ++stats_.errors;
  std::lock_guard lock(logMutex_);
  const double now = Now();
  ++errorsWhileDown_;
  if (!down_) {
    down_ = true;
    stats_.up = 0;
    downSince_ = lastReport_ = now;
    // The count still holds the previous outage's errors, so a new outage restarts it at 1.
    errorsWhileDown_ = 1;
    LogLine(LogLevel::Error, "database error: " + LogSafe(what, 300));
  } else if (now - lastReport_ >= 10) {
    lastReport_ = now;
    LogLine(LogLevel::Error, "database still failing: " + std::to_string(errorsWhileDown_) + " errors in " +
                                 std::to_string(int(now - downSince_)) + " s, the last: " + LogSafe(what, 300));
  }
}

void ScoreStore::Answered() {
  if (stats_.up) return;  // the common case, without the lock
  std::lock_guard lock(logMutex_);
  // Another thread may have ended the outage before this one got the lock; only one reports it.
  if (!down_) return;
  down_ = false;
  stats_.up = 1;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", Now() - downSince_);
  LogLine(LogLevel::Warning,
          "database answers again after " + std::to_string(errorsWhileDown_) + " errors in " + seconds + " s");
}

std::string NewToken() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Straight from the system's random source: a token seen must not tell
  // anything about the next one.
  thread_local std::random_device device;
  // sizeof includes the closing NUL (63) and both ends are inclusive, so 0 to 61 covers the 62
  // characters.
  std::uniform_int_distribution<int> pick(0, int(sizeof(kChars)) - 2);
  std::string token;
  for (int i = 0; i < 20; ++i) token += kChars[pick(device)];
  return token;
}

}  // namespace scoreserver
