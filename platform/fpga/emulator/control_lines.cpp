/*
 * Splits control text into commands with an optional resource, copying each piece so the result
 * outlives the input.
 */
#include "platform/fpga/emulator/control_lines.h"

namespace orbel::platform::fpga::emu {

std::vector<ControlLine> SplitControlText(std::string_view text) {
  std::vector<ControlLine> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t colon = line.find(':');
    // Without "=" the find gives npos, which exceeds any colon position: "dev1:run" splits into
    // "dev1" and "run".
    if (colon != std::string_view::npos && line.find('=') > colon)
      lines.push_back({std::string(line.substr(0, colon)), std::string(line.substr(colon + 1))});
    else
      lines.push_back({std::string(), std::string(line)});
  }
  return lines;
}

}  // namespace orbel::platform::fpga::emu
