#include "scoreserver/score_store.h"

#include <random>

namespace scoreserver {

bool ScoreStore::IsPostgres(const std::string& where) {
  if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0) return true;
  // libpq's keyword form names at least a host, a database or a service.
  for (const char* keyword : {"host=", "hostaddr=", "dbname=", "service="}) {
    const std::size_t at = where.find(keyword);
    if (at != std::string::npos && (at == 0 || where[at - 1] == ' ')) return true;
  }
  return false;
}

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& where, std::string* error, const TokenRules& rules,
                                             int connections) {
  if (IsPostgres(where)) return OpenPostgresStore(where, rules, connections, error);
  return OpenSqliteStore(where, rules, error);
}

std::string NewToken() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Straight from the system's random source: a token seen must not tell
  // anything about the next one.
  thread_local std::random_device device;
  std::uniform_int_distribution<int> pick(0, int(sizeof(kChars)) - 2);
  std::string token;
  for (int i = 0; i < 20; ++i) token += kChars[pick(device)];
  return token;
}

}  // namespace scoreserver
