// The emulated calibration modules' control file, which another process may write while a
// program runs: every line read as a command, and a module of each plugged type answering
// the requests that follow from the line's bytes. After a standards line the rest of the input
// is its file, read for the type of the last plug and shown at the cabled ports in every state.
// Fault lines (with their after= delays) arm every module plugged after them.
#include <cmath>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/usb/emulator/cal_module.h"
#include "platform/usb/emulator/emu_command.h"
#include "platform/usb/emulator/module_bus.h"
#include "platform/usb/emulator/module_standards.h"

ORBEL_FUZZ_TARGET(usb_emulator_control, data, size) {
  using namespace orbel::platform::usb::emu;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.size() > kControlFileLimit) return;
  std::size_t pos = 0;
  int modules = 2;  // each holds megabytes
  int type = 1;
  Cabling cabling{1, 2, 0, 0};
  std::vector<EmuCommand> faults;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    const auto c = ParseEmuCommand(line);
    if (!c) continue;
    if (c->kind == EmuCommand::Kind::Fault) {
      orbel::fuzz::Check(c->count >= -1 && c->after >= 0, "a fault's count and delay are in range");
      if (faults.size() < 16) faults.push_back(*c);
    }
    if (c->kind == EmuCommand::Kind::Cable) {
      int claimed[3] = {};
      for (int port : c->cabling) ++claimed[port];
      orbel::fuzz::Check(claimed[1] <= 1 && claimed[2] <= 1, "an analyzer port takes one cable");
      cabling = c->cabling;
    }
    if (c->kind == EmuCommand::Kind::Standards) {
      const auto path = orbel::fuzz::WriteInput(orbel::fuzz::DataRoot() / "standards.txt",
                                                text.substr(std::min(pos, text.size())));
      StandardsTable table;
      if (ReadStandardsFile(path.string(), type, table)) {
        for (int state = -1; state <= 26; ++state) {
          const auto rows = AnalyzerNetwork(type, state, &table, cabling, 30.5, true);
          orbel::fuzz::Check(rows.size() == 9 * table.frequencies.size(), "one row a frequency");
          for (double x : rows) orbel::fuzz::Check(std::isfinite(x), "what the ports show is finite");
        }
      }
      return;
    }
    if (c->kind == EmuCommand::Kind::Plug) {
      type = c->type;
      orbel::fuzz::Check(c->type >= 0 && c->type <= 19 && c->serial.size() == 8, "a plug names a type and serial");
      if (--modules < 0) continue;
      CalModule m(c->id, c->type, c->serial, c->product, c->release);
      for (const EmuCommand& fault : faults) m.setFault(fault.fault, fault.count, fault.after);
      std::uint8_t buffer[4096 + 8] = {};
      std::string log;
      // Requests shaped by the line's bytes: memory at the end of the image, descriptors.
      for (std::size_t i = 0; i + 6 <= line.size(); i += 6) {
        Setup s{static_cast<std::uint8_t>(line[i]), static_cast<std::uint8_t>(line[i + 1]),
                static_cast<std::uint16_t>(line[i + 2] << 8 | line[i + 3]),
                static_cast<std::uint16_t>(line[i + 4] << 8 | line[i + 5]), static_cast<std::uint16_t>(line[i] & 0xFF)};
        const Answer a = m.control(s, buffer, log);
        orbel::fuzz::Check(a.result <= static_cast<int>(s.length) + 1, "an answer fits what was asked (+1 overlong)");
      }
    }
  }
}
