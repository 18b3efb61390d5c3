#pragma once
// The SCPI error table and one connection's error queue.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace orbel {

// Event-status classes of the errors, as standard event status bits.
enum class ScpiErrorClass : unsigned char {
  None = 0,
  Query = 4,
  DeviceSpecific = 8,
  Execution = 16,
  Command = 32,
};

struct ScpiErrorInfo {
  int number;  // the number reported, without sign
  const char* text;
  ScpiErrorClass errorClass;
};

// The number as reported, its default text and class: numbers the table lacks are reported
// as 100, 200, 300 or 400 of their hundred, and anything outside 100..499 as 200.
ScpiErrorInfo ReportedError(int number);

struct ScpiErrorEntry {
  int number;  // stored negative: -221
  std::string text;
};

// First in, first out; at most 100 errors and then one overflow entry.
class ScpiErrorQueue {
public:
  static constexpr std::size_t kCapacity = 100;

  // Appends (-number, text) or, when full, the overflow entry once; false when nothing was
  // appended.
  bool Push(int reportedNumber, std::string text);
  bool Empty() const { return entries_.empty(); }
  std::size_t Size() const { return entries_.size(); }
  ScpiErrorEntry Pop();
  void Clear() { entries_.clear(); }

private:
  std::deque<ScpiErrorEntry> entries_;
};

}  // namespace orbel
