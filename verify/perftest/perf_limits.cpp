/*
 * Holds one constant table per hardware family, which the pages read by position.
 */
#include "verify/perftest/perf_limits.h"

namespace orbel {
namespace {

constexpr double MHz = 1e6;

// Values follow the field order of PerfTestLimits. The first power must stay 0, as the output
// level page takes it as the reference.
const PerfTestLimits kFamily1{
    1.0, -15, -25, -25, -30, -120,
    {0.3 * MHz, 3200 * MHz},
    {0, 10, -10, -30, -45},
    {0.3 * MHz, 1 * MHz, 5 * MHz, 20 * MHz, 100 * MHz, 500 * MHz, 1000 * MHz, 1500 * MHz, 2500 * MHz, 3200 * MHz},
    {0.3 * MHz, 1 * MHz, 5 * MHz, 20 * MHz, 100 * MHz, 500 * MHz, 1000 * MHz, 1500 * MHz, 2500 * MHz, 3200 * MHz},
    {0.3 * MHz, 2000 * MHz, 3200 * MHz},
    {-0.04, -240.25, -384.4},
};

const PerfTestLimits kFamily2{
    1.5, -18, -18, -18, -25, -125,
    {0.3 * MHz, 8000 * MHz},
    {0, 10, 5, -10, -60},
    {0.3 * MHz, 10 * MHz, 100 * MHz, 200 * MHz, 500 * MHz, 1000 * MHz, 2000 * MHz, 4000 * MHz, 6000 * MHz, 8000 * MHz},
    {0.3 * MHz, 10 * MHz, 100 * MHz, 200 * MHz, 500 * MHz, 1000 * MHz, 2000 * MHz, 4000 * MHz, 6000 * MHz, 8000 * MHz},
    {0.3 * MHz, 3200 * MHz, 8000 * MHz},
    {-0.04, -384.4, -0.0},
};

}  // namespace

// Families 0, 1 and 3 all get family 1's table. The reference stays valid for the whole program
// run.
const PerfTestLimits& PerfTestLimitsOf(int hardwareFamily) { return hardwareFamily == 2 ? kFamily2 : kFamily1; }

}  // namespace orbel
