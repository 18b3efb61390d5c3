/*
 * Maps SCPI error numbers to their text and class, and keeps reported errors in a bounded
 * first-in, first-out queue. ReportedError looks a number up with Find and falls back to the row
 * of its hundred, so it has a row to return for every number. ScpiErrorQueue stores numbers
 * negated, and Push and Pop work on the same entries_: Push adds at the back, with one slot beyond
 * kCapacity kept for the overflow entry, and Pop takes from the front.
 */
#include "scpi/error_queue.h"

namespace orbel {

namespace {

// Numbers are positive here and are negated only when they enter the queue. The rows 100, 200, 300
// and 400 must stay, since ReportedError dereferences the result of looking them up. With a
// repeated number the earlier row would win.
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
    {114, "Header suffix out of range", ScpiErrorClass::Command},
    {115, "Input buffer is full", ScpiErrorClass::Command},
    {130, "Suffix eror", ScpiErrorClass::Command},
    {200, "Execution error", ScpiErrorClass::Execution},
    {201, "Invalid channel index", ScpiErrorClass::Execution},
    {202, "Invalid trace index", ScpiErrorClass::Execution},
    {203, "Invalid marker index", ScpiErrorClass::Execution},
    {204, "Marker is not enabled", ScpiErrorClass::Execution},
    {205, "Invalid save type specifier", ScpiErrorClass::Execution},
    {206, "Invalid sweep type specifier", ScpiErrorClass::Execution},
    {207, "Invalid trigger source specifier", ScpiErrorClass::Execution},
    {208, "Invalid measurement parameter specifier", ScpiErrorClass::Execution},
    {209, "Invalid format specifier", ScpiErrorClass::Execution},
    {210, "Invalid data math specifier", ScpiErrorClass::Execution},
    {211, "Trigger ignored", ScpiErrorClass::Execution},
    {212, "Invalid trigger source", ScpiErrorClass::Execution},
    {213, "Init ignored", ScpiErrorClass::Execution},
    {214, "Invalid limit data", ScpiErrorClass::Execution},
    {215, "Invalid segment data", ScpiErrorClass::Execution},
    {216, "Invalid standard type specifier", ScpiErrorClass::Execution},
    {217, "Invalid conversion specifier", ScpiErrorClass::Execution},
    {218, "Invalid gating shape specifier", ScpiErrorClass::Execution},
    {219, "Invalid gating type specifier", ScpiErrorClass::Execution},
    {220, "Parameter error", ScpiErrorClass::Execution},
    {221, "Invalid port index", ScpiErrorClass::Execution},
    {222, "Data out of range", ScpiErrorClass::Execution},
    {223, "No Calibration Measurement Data", ScpiErrorClass::Execution},
    {224, "Illegal parameter value", ScpiErrorClass::Execution},
    {225, "Cal Kit Definition Error", ScpiErrorClass::Execution},
    {226, "Differ Forward and Reverse Thru", ScpiErrorClass::Execution},
    {227, "Differ Forward and Reverse TRL Thru", ScpiErrorClass::Execution},
    {228, "Differ Forward and Reverse Line", ScpiErrorClass::Execution},
    {229, "TRL Match Standard is not Load Type Standard", ScpiErrorClass::Execution},
    {230, "ACM Auto-Orientation Error", ScpiErrorClass::Execution},
    {231, "ACM Orientation Settings Error", ScpiErrorClass::Execution},
    {232, "VoviZor Execution Error", ScpiErrorClass::Execution},
    {233, "ACM Frequncy Settings Error", ScpiErrorClass::Execution},
    {234, "ACM Characterization Error", ScpiErrorClass::Execution},
    {235, "Frequency Range Exceeds ACM Characterization Frequency Range", ScpiErrorClass::Execution},
    {236, "VoviZor Module Reading Error", ScpiErrorClass::Execution},
    {237, "Incorrect set of measured parameters", ScpiErrorClass::Execution},
    {238, "Calibration Execution Error", ScpiErrorClass::Execution},
    {239, "TRIG:SING interrupted", ScpiErrorClass::Execution},
    {240, "Analyzer not ready", ScpiErrorClass::Execution},
    {241, "VoviZor Module not ready", ScpiErrorClass::Execution},
    {251, "Invalid trigger scope specifier", ScpiErrorClass::Execution},
    {252, "Invalid trigger polarity specifier", ScpiErrorClass::Execution},
    {253, "Invalid trigger position specifier", ScpiErrorClass::Execution},
    {254, "Invalid cycle time method specifier", ScpiErrorClass::Execution},
    {256, "File not found", ScpiErrorClass::Execution},
    {260, "Invalid subclass number", ScpiErrorClass::Execution},
    {261, "Invalid Standard", ScpiErrorClass::Execution},
    {300, "Device-specific error", ScpiErrorClass::DeviceSpecific},
    {302, "Status reporting system error", ScpiErrorClass::DeviceSpecific},
    {400, "Query error", ScpiErrorClass::Query},
    {403, "Query error: no data", ScpiErrorClass::Query},
    {404, "Query truncated", ScpiErrorClass::Query},
    {410, "Query INTERRUPTED", ScpiErrorClass::Query},
};

// The pointer refers to the constant table and so stays valid for the whole run; a number without
// a row gives null.
const ScpiErrorInfo* Find(int number) {
  for (const auto& e : kErrorTable)
    if (e.number == number) return &e;
  return nullptr;
}

}  // namespace

ScpiErrorInfo ReportedError(int number) {
  if (const ScpiErrorInfo* e = Find(number)) return *e;
  // Integer division keeps the hundred: 113 has no row, 113 / 100 * 100 is 100, and the caller
  // gets "Command error" with number 100. A number below 100 or above 499 falls back to 200.
  const int hundred = (number >= 100 && number <= 499) ? number / 100 * 100 : 200;
  return *Find(hundred);
}

// Returns false only when nothing was stored, which is the case while the queue holds kCapacity +
// 1 entries.
bool ScpiErrorQueue::Push(int reportedNumber, std::string text) {
  if (entries_.size() < kCapacity) {
    // Error 213 is kept as -213.
    entries_.push_back({-reportedNumber, std::move(text)});
    return true;
  }
  // The error that finds kCapacity entries is replaced by the overflow entry, so its own number
  // and text are lost.
  if (entries_.size() == kCapacity) {
    entries_.push_back({-350, "Error queue overflow"});
    return true;
  }
  return false;
}

// The queue must not be empty, since front and pop_front have no meaning on an empty one. The
// entry is moved out before pop_front destroys its place.
ScpiErrorEntry ScpiErrorQueue::Pop() {
  ScpiErrorEntry e = std::move(entries_.front());
  entries_.pop_front();
  return e;
}

}  // namespace orbel
