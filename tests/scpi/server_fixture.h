#pragma once
// The fixture lives in the shared test support (the automation suite uses it too); this name
// stays for the suites that include it from here.
#include "support/scpi/server_fixture.h"
