#include "ividriver/frame/command_header.h"

#include <algorithm>
#include <vector>

namespace orbel::zelna {

std::string FillHeader(std::string_view header, std::span<const int> numbers, bool traceForm) {
  std::string form(header);
  if (traceForm) {
    constexpr std::string_view calculate = "CALCulate%d:";
    if (const auto at = form.find(calculate); at != std::string::npos) form.insert(at + calculate.size(), "TRACe%d:");
  }
  std::string out;
  out.reserve(form.size() + 8 * numbers.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (form.compare(i, 2, "%d") == 0) {
      if (next < numbers.size()) out += std::to_string(numbers[next++]);
      ++i;
      continue;
    }
    out += form[i];
  }
  return out;
}

std::string ChannelTraceHeader(std::string_view header, int channel, std::optional<int> trace,
                               std::initializer_list<int> rest) {
  std::vector<int> numbers{channel};
  if (trace) numbers.push_back(*trace);
  numbers.insert(numbers.end(), rest);
  return FillHeader(header, numbers, trace.has_value());
}

std::string JoinPorts(std::span<const std::int32_t> ports) {
  std::string text;
  for (const std::int32_t p : ports) text += (text.empty() ? "" : ",") + std::to_string(p);
  return text;
}

std::string ReversedPortList(const std::int32_t* list, int count) {
  std::vector<std::int32_t> ports(list, list + count);
  std::reverse(ports.begin(), ports.end());
  return JoinPorts(ports);
}

}  // namespace orbel::zelna
