#pragma once
// The conversions between the model's measurement data and automation arrays: a trace's
// displayed, measured and memory data and its stimulus, a channel's receiver data by name, the
// frequency-offset lists, any complex vector. Every array handed out is one dimension of
// doubles with lower bound 0 (complex values as real, imaginary pairs), made anew each call;
// every array taken in reads through VariantToDoubleVector (220 for a wrong shape). The checks
// and effects are the model's operations, which the SCPI data commands call as well.
#include <span>
#include <string_view>
#include <vector>

#include "foundation/numerics/complex.h"
#include "platform/com/variant.h"

namespace orbel {
class TScanRange;
class TTrace;
}  // namespace orbel

namespace orbel::automation {

com::Variant DoublesToVariant(std::span<const double> values);

// 2 values a point (FDATa, FMEMory, SDATa, SMEMory) or 1 (XAXis); the memory arrays are empty
// for a trace without memory.
com::Variant GetTraceFData(const TTrace& trace);
com::Variant GetTraceFMemory(const TTrace& trace);
com::Variant GetTraceSData(const TTrace& trace);
com::Variant GetTraceSMemory(const TTrace& trace);
com::Variant GetTraceXAxis(const TTrace& trace);

// Two values a sweep point, else 200 and nothing changes. SDATa: the corrected S-parameter of
// the trace's port pair (200 for a trace that shows no plain S-parameter, 221 for its ports),
// then that trace recomputed.
void SetTraceFData(TTrace& trace, const com::Variant& value);
void SetTraceFMemory(TTrace& trace, const com::Variant& value);
void SetTraceSData(TTrace& trace, const com::Variant& value);
void SetTraceSMemory(TTrace& trace, const com::Variant& value);

// Receiver data by wave name ("S21", "T1(2)", "A(1)", any case): 220 for another name, 221 for
// ports beyond the analyzer's two on a range with points.
com::Variant GetCorrectedReceiverData(std::string_view name, TScanRange& range);
com::Variant GetRawReceiverData(std::string_view name, const TScanRange& range);

// A frequency-offset list as the SCPI queries read it: port k's frequencies (a PORT object),
// or list 0 or 1 of the points (SOURce, RECeiver). The caller names the list; nothing here
// picks another.
enum class OffsetFrequencies { OfPort, OfList };
com::Variant GetPortFrequencyData(const TScanRange& range, OffsetFrequencies kind, int index);

com::Variant ComplexVectorToVariant(std::span<const Complex> values);
// The array's pairs; an odd last value is left out.
void VariantToComplexVector(std::vector<Complex>& out, const com::Variant& value);

}  // namespace orbel::automation
