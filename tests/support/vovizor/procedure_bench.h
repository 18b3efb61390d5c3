#pragma once
// The module procedures' bench: the emulated PXI module (EmulatedCalHost) and the emulated
// calibration module cabled to it, the front end on the session's engine, measurement record
// and kit library, and a module whose characterization (the factory one) equals the standards
// the bench shows: physical standards (offset short and open, a near match, a delayed thru, an
// unequal attenuator as the check state, a mismatched second load and a longer second open).
// The front end's procedures run on the main loop's manual clock: RunProcedure drives both
// loops until the running procedure has ended.
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/calkit/emulated_cal_host.h"
#include "support/vovizor/front_end_fixture.h"

namespace orbel::test {

// The standard that data block k of a two-port type shows at frequency f (module ports A, B).
std::complex<double> BenchStandard(int block, double f);
// The same for a four-port type's block.
std::complex<double> BenchStandardFourPort(int block, double f);

class ProcedureBench : public FrontEndFixture {
public:
  // channelParts as the host takes them (null: the host's own); the channel's points.
  explicit ProcedureBench(const ChannelParts* channelParts = nullptr, int points = 5);
  ~ProcedureBench();

  // Plugs module "bench" of the type with its standards written into its factory
  // characterization (at `characterizationTemperature`, drift coefficients per degree) over
  // the channel's frequencies widened by `margin` Hz at both ends (`rows` points, 0: as many as
  // the channel; with neither margin nor rows the rows are the channel's points, where nothing
  // is interpolated), and the same standards on the bench; then the collection's refresh.
  struct Plugging {
    int type = 1;
    double margin = 0;
    int rows = 0;
    double characterizationTemperature = 25;
    double dBPerDegree = 0, degreesPerDegree = 0;
    // The bench's standards differ from the characterization by this factor - 1 (0 none).
    std::complex<double> deviation{0, 0};
    // Another module beside the first: its emulator id and serial number.
    std::string id = "bench";
    std::string serial = "BN000001";
  };
  bool Plug(const Plugging& p);
  bool Plug() { return Plug(Plugging{}); }
  bool Cable(const std::string& ports) { return Cable("bench", ports); }
  bool Cable(const std::string& id, const std::string& ports);
  bool Command(const std::string& line) { return h.swept.Command(line); }
  // The main loop's manual clock as the emulated module's bench clock, until the bench goes:
  // its points are stamped on the clock the procedures' windows are measured on.
  bool UseLoopClockOnBench();
  // How far an idle pass of DriveUntil lets the main loop's clock move (100 ms by default; the
  // engine's loop runs between passes, so a step shorter than a procedure's window lets the
  // engine keep up with it).
  void SetDriveStep(platform::Duration step) { driveStep_ = step; }

  // Drives the engine's loop and the main loop (its manual clock moves while idle) until the
  // front end's procedure has ended (bounded); then its result.
  bool RunProcedure();
  // Drives the loops until pred holds (bounded).
  bool DriveUntil(const std::function<bool()>& pred);
  // The switch words the module took since the last call, as state codes (-1 unknown).
  std::vector<int> SwitchedStates() { return SwitchedStates("bench"); }
  std::vector<int> SwitchedStates(const std::string& id);

  EmulatedCalHost h;
  std::vector<double> f;  // the channel's frequencies
  int moduleType = -1;
  std::size_t switchesSeen = 0;

private:
  // The module has nothing it can do before the bench clock moves (no command it can take, no
  // record due or not yet read) and the host has written every command the engine queued or
  // waits for room in the module's command FIFO.
  bool Settled();
  // Waits for Settled, bounded only against a hang.
  void AwaitSettled();
  // Runs the engine's posts and the main loop's due events, each time once settled, until
  // none is left at the clock's present time.
  void RunDueWork();

  bool benchClock_ = false;
  // How far an idle pass of the drive lets the main loop's clock move.
  platform::Duration driveStep_ = std::chrono::milliseconds(100);
};

}  // namespace orbel::test
