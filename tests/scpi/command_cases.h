#pragma once
// The tables live in the shared test support (the program suite runs them too); this name
// stays for the suites that include it from here.
#include "support/scpi/command_cases.h"
