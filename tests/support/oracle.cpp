/*
 * Decides from the CI variable, read anew on each call, whether a missing reference is a failure;
 * an unset variable means no.
 */
#include "support/oracle.h"

#include <cstdlib>
#include <strings.h>

namespace orbel::test {

bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && (strcasecmp(ci, "true") == 0 || std::string(ci) == "1");
}

std::string OracleMissingInCi(const std::string& reason) {
  return reason + " (CI=true: scripts/setup installs it, so this check must run here)";
}

}  // namespace orbel::test
