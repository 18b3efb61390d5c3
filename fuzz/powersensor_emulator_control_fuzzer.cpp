// The emulated power sensors' steering lines, which tests and another process's control file
// send: every line runs on the one bench of the process; a line it refuses changes nothing the
// entry points see, and the power it delivers is a number (no NaN) at any frequency.
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/powersensor/emulator/sensor_bench.h"

namespace powersensor_emulator_control_fuzzer {

using orbel::platform::powersensor::emu::SensorBench;

// What the entry points can see of the bench.
struct Seen {
  std::vector<std::string> usb;
  std::optional<std::string> nrvs, nrpz, ni568x, reply;
  std::vector<std::int32_t> ladybug;
  std::string reading;
  int completion = 0;
  bool operator==(const Seen&) const = default;
};

Seen Look(SensorBench& bench) {
  std::lock_guard lock(bench.Mutex());
  Seen s;
  for (const auto& u : bench.Usb()) s.usb.push_back(u.resource + "|" + u.idn + "|" + u.model + (u.watts ? "W" : ""));
  s.nrvs = bench.NrvsReply(0, 13);
  s.nrpz = bench.NrpzType();
  s.ni568x = bench.Ni568xModel("PXI1Slot3");
  s.reply = bench.ReplyOverride();
  s.ladybug = bench.LadyBugCodes();
  s.reading = bench.ReadingText(false, 1.5e9) + "/" + bench.ReadingText(true, 3e9);
  int polls = 0;
  for (int i = 0; i < 4; ++i) s.completion = s.completion * 3 + bench.CompletionStep(polls) + 1;
  return s;
}

ORBEL_FUZZ_TARGET(powersensor_emulator_control, data, size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  SensorBench& bench = SensorBench::Instance();
  bench.Command("reset");
  bench.Command("log clear");
  int lines = 0;
  while (!text.empty() && ++lines <= 64) {
    const std::size_t end = text.find('\n');
    const std::string line(text.substr(0, end));
    const Seen before = Look(bench);
    if (!bench.Command(line)) orbel::fuzz::Check(Look(bench) == before, "a refused line changes nothing");
    {
      std::lock_guard lock(bench.Mutex());
      for (const double f : {-1.0, 0.0, 1e6, 1.5e9, 3e9, 1e12})
        orbel::fuzz::Check(!std::isnan(bench.PowerWatts(f)), "the power is a number at every frequency");
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  bench.CallLog();
}

}  // namespace powersensor_emulator_control_fuzzer
