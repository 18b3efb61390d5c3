#pragma once
// The header rule of the attribute rows: one header gives the command and its query, its "%d"
// places filled in order; the trace form holds "TRACe%d:" right after the first "CALCulate%d:".
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orbel::zelna {

// The header with its places filled from numbers in order (a place without a number stays
// empty); with traceForm the trace's place is inserted first, its number the second of numbers.
std::string FillHeader(std::string_view header, std::span<const int> numbers, bool traceForm);

// A header whose trace is optional: the channel, the trace form's trace when one is named, then
// the rest of the numbers.
std::string ChannelTraceHeader(std::string_view header, int channel, std::optional<int> trace,
                               std::initializer_list<int> rest = {});

// Port numbers as a method sends them, joined by ","; a list's used elements go from the last
// down to element 0.
std::string JoinPorts(std::span<const std::int32_t> ports);
std::string ReversedPortList(const std::int32_t* list, int count);

}  // namespace orbel::zelna
