// The bench's remote module as the analyzer sees it through a cable: a series sampled at the
// points' times decodes to the module's frame and facing port, each fault keeps it from
// decoding, and each standard shows for its dwell after the announcement.
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fpga/emulator/remote_module.h"
#include "vovizor/remote/remote_frame.h"

namespace orbel::test {
namespace {

namespace emu = platform::fpga::emu;

emu::OnePortTable Constant(std::complex<double> v) {
  emu::OnePortTable t;
  t.rows = {{1e9, {v}}};
  return t;
}

// Short, Open, Load and Load2 a little off the ideal ones, as characterized standards are.
emu::RemoteModule Module(emu::RemoteFault fault, int facing, std::complex<double> transmission) {
  emu::RemoteModule m;
  m.analyzerPort = 0;
  m.standards = {Constant({-0.98, 0.05}), Constant({0.97, -0.08}), Constant({0.01, 0.02}), Constant({0.03, -0.01})};
  m.cable.rows = {{1e9, {std::complex<double>(0.02, 0.01), transmission, transmission, {0.03, -0.02}}}};
  m.serial = 1234567;
  m.dwellMs = 667;
  m.temperature = 23.4;
  m.facingPort = facing;
  m.fault = fault;
  return m;
}

// A sweep of 10000 points of 100 us starting 0.2 s before the announcement (in the last
// standard), as the synchronization channel measures it.
std::vector<Complex> Sweep(const emu::RemoteModule& m) {
  std::vector<Complex> values;
  const double start = emu::RemoteCycleSeconds(m) - 0.2;
  for (int i = 0; i < 10000; ++i) {
    const auto s = emu::RemoteNetwork(m, start + (i + 1) * 1e-4, 1e9)[0][0];
    values.push_back({s.real(), s.imag()});
  }
  return values;
}

TEST(RemoteBench, TheAnnouncementDecodesThroughTheCable) {
  const std::uint64_t expected = BuildRemoteFrame({1234567, 667, 23});
  const struct {
    std::string name;
    emu::RemoteFault fault;
    int facing;
    std::complex<double> transmission;
    std::uint64_t word;  // 0: none decodes
    bool seen;
  } cases[] = {
      {"port A, rising", emu::RemoteFault::None, 0, {0.9, 0.0}, expected, true},
      {"port B, rising", emu::RemoteFault::None, 1, {0.9, 0.0}, expected, true},
      // A quarter wave of cable turns the Open below the Short: the first edge falls.
      {"port A, falling", emu::RemoteFault::None, 0, {0.0, 0.9}, expected, true},
      {"port B, falling", emu::RemoteFault::None, 1, {0.0, 0.9}, expected, true},
      {"wrong check byte", emu::RemoteFault::CheckByte, 0, {0.9, 0.0}, 0, true},
      {"unsteady periods", emu::RemoteFault::Unsteady, 0, {0.9, 0.0}, 0, true},
      {"modulation below the threshold", emu::RemoteFault::Weak, 0, {0.9, 0.0}, 0, false},
      {"all zero bits", emu::RemoteFault::AllZero, 0, {0.9, 0.0}, 0, true},
      {"all one bits", emu::RemoteFault::AllOne, 0, {0.9, 0.0}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const emu::RemoteModule m = Module(c.fault, c.facing, c.transmission);
    const std::vector<Complex> values = Sweep(m);
    if (c.word) {
      EXPECT_EQ(emu::RemoteFrameWord(m), c.word);
    }
    int port = -1;
    bool seen = false;
    EXPECT_EQ(DecodeRemoteFrame({values, static_cast<int>(values.size())}, port, seen), c.word);
    EXPECT_EQ(seen, c.seen);
    if (c.word) {
      EXPECT_EQ(port, c.facing);
    }
  }
}

TEST(RemoteBench, EachStandardShowsForItsDwellAfterTheAnnouncement) {
  const emu::RemoteModule m = Module(emu::RemoteFault::None, 0, {0.9, 0.0});
  const double cycle = emu::RemoteCycleSeconds(m);
  EXPECT_DOUBLE_EQ(cycle, 0.1 + 4 * 0.667);
  for (std::size_t i = 0; i < m.standards.size(); ++i)
    for (double within : {0.001, 0.666}) {
      SCOPED_TRACE(std::to_string(i) + " at " + std::to_string(within));
      const double t = 0.1 + 0.667 * static_cast<double>(i) + within;
      const auto shown = m.standards[i].at(1e9)[0];
      EXPECT_EQ(emu::RemoteModuleReflection(m, t, 1e9), shown);
      EXPECT_EQ(emu::RemoteModuleReflection(m, t + 3 * cycle, 1e9), shown);  // every cycle alike
    }
  // Through the cable: S11 + S21 S12 G / (1 - S22 G), the other port matched and isolated.
  const auto g = m.standards[0].at(1e9)[0];
  const auto s = emu::RemoteNetwork(m, 0.15, 1e9);
  EXPECT_LT(std::abs(s[0][0] - (std::complex<double>(0.02, 0.01) + 0.81 * g / (1.0 - std::complex<double>(0.03, -0.02) * g))), 1e-15);
  EXPECT_EQ(s[1][1], std::complex<double>(0));
  EXPECT_EQ(s[0][1], std::complex<double>(0));
  EXPECT_EQ(s[1][0], std::complex<double>(0));
}

}  // namespace
}  // namespace orbel::test
