/*
 * Maps error numbers to their reported number, text and class, and holds one connection's pending
 * errors in order. The two halves meet only in the caller: ReportedError looks a number up in the
 * fixed table or falls back to a general one, while Push stores whatever number and text it is
 * given, without consulting the table. Numbers are positive in the table and in the arguments, and
 * become negative when an entry is queued.
 */
#include "scpi/status/error_queue.h"

#include "foundation/errors.h"

namespace orbel {

namespace {

// A number whose text the program also raises by name takes it from the error catalogue.
constexpr ScpiErrorInfo Row(const ErrorKind& error, ScpiErrorClass errorClass) {
  // Takes number and text from the catalogue entry, so the text reported here cannot drift from
  // the one raised by name. The class is the caller's choice and is not derived from the number.
  return {error.number, error.text, errorClass};
}

// The table must keep rows for 100, 200, 300 and 400, because ReportedError dereferences their
// lookup without a null check. The order of the rows matters only if a number occurs twice: the
// first one is found.
constexpr ScpiErrorInfo kErrorTable[] = {
    {100, "Command error", ScpiErrorClass::Command},
    {101, "Unmatched quote", ScpiErrorClass::Command},
    {102, "Unmatched bracket", ScpiErrorClass::Command},
    {103, "Invalid value in numeric list", ScpiErrorClass::Command},
    {104, "Data type error", ScpiErrorClass::Command},
    {106, "Numeric parameter overflow", ScpiErrorClass::Command},
    {107, "Wrong units in numeric data", ScpiErrorClass::Command},
    {108, "Parameter not allowed", ScpiErrorClass::Command},
    {109, "Missing parameter", ScpiErrorClass::Command},
    {110, "Command header error", ScpiErrorClass::Command},
    Row(HeaderSuffixOutOfRange, ScpiErrorClass::Command),
    {115, "Input buffer is full", ScpiErrorClass::Command},
    {130, "Suffix eror", ScpiErrorClass::Command},
    Row(ExecutionError, ScpiErrorClass::Execution),
    {201, "Invalid channel index", ScpiErrorClass::Execution},
    {202, "Invalid trace index", ScpiErrorClass::Execution},
    {203, "Invalid marker index", ScpiErrorClass::Execution},
    {204, "Marker is not enabled", ScpiErrorClass::Execution},
    Row(InvalidSaveTypeSpecifier, ScpiErrorClass::Execution),
    Row(InvalidSweepTypeSpecifier, ScpiErrorClass::Execution),
    Row(InvalidTriggerSourceSpecifier, ScpiErrorClass::Execution),
    Row(InvalidMeasurementParameterSpecifier, ScpiErrorClass::Execution),
    Row(InvalidFormatSpecifier, ScpiErrorClass::Execution),
    Row(InvalidDataMathSpecifier, ScpiErrorClass::Execution),
    Row(TriggerIgnored, ScpiErrorClass::Execution),
    Row(InvalidTriggerSource, ScpiErrorClass::Execution),
    Row(InitIgnored, ScpiErrorClass::Execution),
    Row(InvalidLimitData, ScpiErrorClass::Execution),
    Row(InvalidSegmentData, ScpiErrorClass::Execution),
    Row(InvalidStandardTypeSpecifier, ScpiErrorClass::Execution),
    Row(InvalidConversionSpecifier, ScpiErrorClass::Execution),
    Row(InvalidGatingShapeSpecifier, ScpiErrorClass::Execution),
    Row(InvalidGatingTypeSpecifier, ScpiErrorClass::Execution),
    Row(ParameterError, ScpiErrorClass::Execution),
    Row(InvalidPortIndex, ScpiErrorClass::Execution),
    Row(DataOutOfRange, ScpiErrorClass::Execution),
    Row(NoCalibrationMeasurementData, ScpiErrorClass::Execution),
    Row(IllegalParameterValue, ScpiErrorClass::Execution),
    Row(CalKitDefinitionError, ScpiErrorClass::Execution),
    Row(DifferForwardReverseThru, ScpiErrorClass::Execution),
    Row(DifferForwardReverseTrlThru, ScpiErrorClass::Execution),
    Row(DifferForwardReverseLine, ScpiErrorClass::Execution),
    Row(TrlMatchNotLoad, ScpiErrorClass::Execution),
    {230, "ACM Auto-Orientation Error", ScpiErrorClass::Execution},
    {231, "ACM Orientation Settings Error", ScpiErrorClass::Execution},
    {232, "VoviZor Execution Error", ScpiErrorClass::Execution},
    {233, "ACM Frequncy Settings Error", ScpiErrorClass::Execution},
    {234, "ACM Characterization Error", ScpiErrorClass::Execution},
    {235, "Frequency Range Exceeds ACM Characterization Frequency Range", ScpiErrorClass::Execution},
    {236, "VoviZor Module Reading Error", ScpiErrorClass::Execution},
    {237, "Incorrect set of measured parameters", ScpiErrorClass::Execution},
    Row(CalibrationExecutionError, ScpiErrorClass::Execution),
    {239, "TRIG:SING interrupted", ScpiErrorClass::Execution},
    Row(AnalyzerNotReady, ScpiErrorClass::Execution),
    Row(VovizorModuleNotReady, ScpiErrorClass::Execution),
    Row(InvalidTriggerScopeSpecifier, ScpiErrorClass::Execution),
    Row(InvalidTriggerPolaritySpecifier, ScpiErrorClass::Execution),
    Row(InvalidTriggerPositionSpecifier, ScpiErrorClass::Execution),
    Row(InvalidCycleTimeMethodSpecifier, ScpiErrorClass::Execution),
    Row(FileNotFound, ScpiErrorClass::Execution),
    Row(InvalidSubclassNumber, ScpiErrorClass::Execution),
    {261, "Invalid Standard", ScpiErrorClass::Execution},
    {300, "Device-specific error", ScpiErrorClass::DeviceSpecific},
    {302, "Status reporting system error", ScpiErrorClass::DeviceSpecific},
    {400, "Query error", ScpiErrorClass::Query},
    Row(QueryNoData, ScpiErrorClass::Query),
    {404, "Query truncated", ScpiErrorClass::Query},
    {410, "Query INTERRUPTED", ScpiErrorClass::Query},
};

// Linear search by the unsigned number. The pointer leads into the constant table and so stays
// valid for the whole run; null means the number has no row.
const ScpiErrorInfo* Find(int number) {
  for (const auto& e : kErrorTable)
    if (e.number == number) return &e;
  return nullptr;
}

}  // namespace

// Returns a copy of the row. On the fallback path the copy carries the general number and text, so
// the number asked for is no longer in the result.
ScpiErrorInfo ReportedError(int number) {
  if (const ScpiErrorInfo* e = Find(number)) return *e;
  // Integer division drops the last two digits: for a number without a row, 350 / 100 * 100 gives
  // 300 and 499 gives 400. Numbers such as 600, 0 or -221 fall outside the range and become 200,
  // so callers pass the number without its sign.
  const int hundred = (number >= 100 && number <= 499) ? number / 100 * 100 : 200;
  return *Find(hundred);
}

// Without a Pop in between, pushes 1 to 100 store their own error, push 101 stores the overflow
// entry in place of its error, and push 102 finds 101 entries and changes nothing.
bool ScpiErrorQueue::Push(int reportedNumber, std::string text) {
  if (entries_.size() < kCapacity) {
    // The sign is turned here, so 221 is stored as -221. Passing a number that is already negative
    // would store it as positive.
    entries_.push_back({-reportedNumber, std::move(text)});
    return true;
  }
  if (entries_.size() == kCapacity) {
    // The entry is written already negative, and the text passed in is dropped. The result is
    // still true because the queue did grow, by an entry other than the one the caller asked for.
    entries_.push_back({-350, "Error queue overflow"});
    return true;
  }
  return false;
}

// The queue must not be empty, since front() of an empty deque is undefined; callers check Empty()
// first.
ScpiErrorEntry ScpiErrorQueue::Pop() {
  // The entry is moved out before pop_front destroys it in the queue, which spares a copy of its
  // text.
  ScpiErrorEntry e = std::move(entries_.front());
  entries_.pop_front();
  return e;
}

}  // namespace orbel
