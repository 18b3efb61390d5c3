// Refused: no row lets app/ reach upward.
#include "scpi/server.h"
