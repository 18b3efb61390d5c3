/*
 * Translates between the model's measurement data and automation arrays. Outgoing data ends in
 * DoublesToVariant, with complex values first flattened by ComplexVectorToVariant; incoming arrays
 * pass through DoublesOf before the model sees them. What a write accepts and changes is decided
 * by the trace operations called here.
 */
#include "automation/data_conversions.h"

#include <memory>

#include "automation/variant_to_double_vector.h"
#include "model/channel/receiver_data.h"
#include "model/scan_range.h"
#include "platform/com/safe_array.h"
#include "trace/trace.h"
#include "trace/trace_data_lists.h"
#include "trace/trace_measured_data.h"

namespace orbel::automation {

namespace {

// Gives the setters a plain vector to pass on. A conversion that throws does so before the model's
// setter is entered, so the trace keeps its data.
std::vector<double> DoublesOf(const com::Variant& value) {
  std::vector<double> values;
  VariantToDoubleVector(value, values);
  return values;
}

}  // namespace

// The variant shares ownership of a const array, so the array lives as long as a variant still
// refers to it.
com::Variant DoublesToVariant(std::span<const double> values) {
  return com::Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(values)));
}

com::Variant GetTraceFData(const TTrace& trace) { return DoublesToVariant(FormattedDataValues(trace)); }
com::Variant GetTraceFMemory(const TTrace& trace) { return DoublesToVariant(FormattedMemoryValues(trace)); }
com::Variant GetTraceSData(const TTrace& trace) { return ComplexVectorToVariant(trace.MeasuredValues()); }
com::Variant GetTraceSMemory(const TTrace& trace) { return ComplexVectorToVariant(DataMemoryValues(trace)); }
com::Variant GetTraceXAxis(const TTrace& trace) { return DoublesToVariant(StimulusValues(trace)); }

void SetTraceFData(TTrace& trace, const com::Variant& value) { trace.SetFormattedData(DoublesOf(value)); }
void SetTraceFMemory(TTrace& trace, const com::Variant& value) {
  trace.Memories().SetFormattedMemory(DoublesOf(value));
}
void SetTraceSData(TTrace& trace, const com::Variant& value) { SetTraceMeasuredData(trace, DoublesOf(value)); }
void SetTraceSMemory(TTrace& trace, const com::Variant& value) { trace.Memories().SetDataMemory(DoublesOf(value)); }

com::Variant GetCorrectedReceiverData(std::string_view name, TScanRange& range) {
  return DoublesToVariant(CorrectedReceiverData(range, ParseReceiverName(name)));
}

com::Variant GetRawReceiverData(std::string_view name, const TScanRange& range) {
  return DoublesToVariant(RawReceiverData(range, ParseReceiverName(name)));
}

// The meaning of index depends on kind: a port number for OfPort, a list number for OfList. It is
// passed on unchanged.
com::Variant GetPortFrequencyData(const TScanRange& range, OffsetFrequencies kind, int index) {
  const TRawScanRange& raw = range.Raw();
  return DoublesToVariant(kind == OffsetFrequencies::OfPort ? raw.GetFomPortFrequencies(index)
                                                            : raw.GetFomListFrequencies(index));
}

// Point i fills elements 2i and 2i + 1: the values (1, 2) and (3, 4) become 1, 2, 3, 4. An empty
// input gives an empty array.
com::Variant ComplexVectorToVariant(std::span<const Complex> values) {
  std::vector<double> pairs(2 * values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    pairs[2 * i] = values[i].re;
    pairs[2 * i + 1] = values[i].im;
  }
  return DoublesToVariant(pairs);
}

// The whole array is converted before out is resized, so a failed conversion leaves out untouched.
// The halving rounds down: five values give two pairs.
void VariantToComplexVector(std::vector<Complex>& out, const com::Variant& value) {
  const std::vector<double> values = DoublesOf(value);
  out.resize(values.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = {values[2 * i], values[2 * i + 1]};
}

}  // namespace orbel::automation
