// Allowed by its own row.
#include "scpi/server.h"
