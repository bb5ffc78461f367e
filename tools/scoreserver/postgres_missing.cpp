// Built without libpq: PostgreSQL addresses are refused with a reason.
#include "scoreserver/score_store.h"

namespace scoreserver {

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string&, const TokenRules&, int, const DbLimits&,
                                              std::string* error) {
  if (error) *error = "this score server was built without PostgreSQL (install libpq-dev and build again)";
  return nullptr;
}

std::string DescribePostgres(const std::string&) { return "PostgreSQL"; }

}  // namespace scoreserver
