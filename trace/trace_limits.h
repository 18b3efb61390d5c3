#pragma once
// A trace's four test tables: the limit line, the band, the ripple bands and the peak limits.
// Each table is bound to its trace and tells it of a change through its change event.
#include "trace/limit_line.h"
#include "trace/peak_limits.h"
#include "trace/ripple_limit.h"
#include "trace/test_table.h"
