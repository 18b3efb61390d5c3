#pragma once
// The remote calibration module at the far end of a long device: powered on its own, it cycles
// through its announcement and its one-port standards, and the analyzer port sees each through
// the device (a two-port, its first port at the analyzer). The cycle, in seconds from the bench
// clock's zero: the announcement, 67 periods in 0.1 s (a period of space, the 64-bit frame least
// significant bit first, each bit a mark then a space, the mark a third of the period for a 1
// and two thirds for a 0; then a mark period, then a period of mark where module port B faces
// the analyzer or of space where port A does), then Short, Open, Load, and Load2 and Open2 where the type has them,
// each for the dwell. Mark and space are the facing port's Open and Short. Plain values and free
// functions.
#include "platform/fpga/emulator/wave_model.h"

#include <cstdint>
#include <vector>

namespace orbel::platform::fpga::emu {

// What the module does wrong: its check byte, periods alternating 0.8 and 1.2 of the nominal
// one, a modulation of 1e-4 about its Load (below any decoder's threshold), the frame of all
// zero or all one bits.
enum class RemoteFault { None, CheckByte, Unsteady, Weak, AllZero, AllOne };

inline constexpr double kRemoteAnnouncementSeconds = 0.1;
inline constexpr int kRemoteAnnouncementPeriods = 67;

struct RemoteModule {
  int analyzerPort = 0;   // 0 or 1
  TwoPortTable cable;     // empty: the module at the port itself
  // The facing port's standards in the order the module shows them (Short, Open, Load, then
  // Load2 and Open2 where the type has them), at the module's temperature.
  std::vector<OnePortTable> standards;
  std::uint32_t serial = 0;
  int dwellMs = 500;
  double temperature = 25;
  int facingPort = 0;  // 0 = A, 1 = B
  RemoteFault fault = RemoteFault::None;
};

// The frame word the module sends: serial, dwell, temperature rounded to whole degrees, check
// byte (the ones'-complement sum of bytes 0..6), as the fault makes it.
std::uint64_t RemoteFrameWord(const RemoteModule& m);
double RemoteCycleSeconds(const RemoteModule& m);

// What the module shows at bench time t (seconds): its own reflection at frequency f.
Complex RemoteModuleReflection(const RemoteModule& m, double t, double frequency);
// The device ended by the module as the analyzer's ports see it: the module's port through the
// cable, the other port matched, nothing passing between them.
TwoPort RemoteNetwork(const RemoteModule& m, double t, double frequency);

}  // namespace orbel::platform::fpga::emu
