#include "verify/perftest/perf_pages.h"

namespace orbel {

using P = PerfPage;
using S = PerfPageShown;

// In the order of the report file's sections.
const std::array<PerfPageInfo, kPerfPageCount> kPerfPages{{
    {P::Primary, "tsPrimary", "Main", "Главная", "", -1, S::PrimaryOnly},
    {P::Period, "tsPeriod", "Main", "Главная", "", -1, S::PeriodicOnly},
    {P::Frequency751, "ts751", "Frequency", "7.6.1", "7.5.1", 5, S::Both},
    {P::OutputLevel752, "ts752", "RF Output Level ", "7.6.2", "7.5.2", 6, S::Both},
    {P::Match753, "ts753", "Source/Load Match", "7.6.3", "7.5.3", 7, S::PrimaryOnly},
    {P::Directivity754, "ts754", "Directivity", "7.6.4", "7.5.4", 8, S::PrimaryOnly},
    {P::Harmonics755, "ts755", "Distorsion", "7.6.5", "7.5.5", 9, S::Both},
    {P::Spurious756, "ts756", "Spurious", "7.5.6", "7.5.6", 10, S::Both},
    {P::TransMagnitude757a, "ts757a", "Trans (Magn)", "7.6.7 (1)", "7.5.7a", 11, S::PrimaryOnly},
    {P::TransPhase757b, "ts757b", "Trans (Phase)", "7.6.7 (2)", "7.5.7b", 12, S::PrimaryOnly},
    {P::Transmission758, "ts758", "Transmission", "7.6.8", "7.5.8", 13, S::PeriodicOnly},
    {P::Reflection759, "ts759", "", "7.6.9", "7.5.9", 14, S::FamilyOneRussian},
    {P::Reflection759n, "ts759n", "Reflection", "7.6.9", "7.5.9n", 14, S::NotFamilyOneRussian},
    {P::NoiseFloor7510, "ts7510", "Noise Floor", "7.6.10", "7.5.10", 15, S::Both},
    {P::TraceNoise7511, "ts7511", "Trace Noise", "7.6.11", "7.5.11", 16, S::Both},
}};

}  // namespace orbel
