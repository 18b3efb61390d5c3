// The vector mixer characterization: a mixer box between a calibrated port and the standards
// (measured at the IF frequencies) comes back in the written Touchstone file; refusals write
// nothing, and a failed write or copy keeps the standards and the de-embedding as they were.
#include "calsolve/channel_calibration.h"

#include "calkit/data/cal_data.h"
#include "calsolve/mixer/mixer_vector_char.h"
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "link/device.h"
#include "support/calkit/cal_data_peer.h"
#include "support/temp_dir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orbel::test {
namespace mixer_vector_char_test {

// Nine points are enough for the box's transmission squared to pass half a turn, and the written
// file must hold exactly this many rows.
constexpr int kPoints = 9;
// With the LO above the sweep the IF falls as the RF rises, so the standards run through their
// models in reverse order, and kLo - Frequency(i) stays positive.
constexpr double kLo = 25e9;  // above every RF: IF = LO - RF

Complex BoxE00(int i) { return Polar(0.05, 0.3 + 0.2 * i); }
Complex BoxE11(int i) { return Polar(0.1, -1.0 + 0.1 * i); }
// The reflections determine just the square of this value, whose phase is -0.6 - 0.5·i. From i = 6
// on (-3.6 rad) it lies beyond -pi, where a principal square root would come out with the opposite
// sign. The checks against BoxT therefore need a root that is followed from point to point.
Complex BoxT(int i) { return Polar(0.7, -0.3 - 0.25 * i); }  // the root of e01·e10

// Turns a refusal into its help context, with -1 for a call that returned normally. Exceptions
// other than EAbort pass through and fail the test.
int ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EAbort& e) {
    return e.HelpContext();
  }
  return -1;
}

// Plays the mixer as a known two-port (BoxE00, BoxT, BoxE11) in front of the standards, so that
// the file written by Characterize can be compared with the functions it came from. PrepareMixer
// has to run before each successful Characterize, because success uses up the standards.
class VmcCharacterizationTest : public ChannelCalibrationTest {
protected:
  // Port 0 calibrated, the mixer's settings made and its standards measured through the box.
  void PrepareMixer() {
    Prepare(kPoints, false);
    MeasureOnePortStandards();
    // Port 0 needs its own calibration first. A characterization of a port without one is refused
    // with 200, as the refusal table below shows for port 1.
    ASSERT_EQ(ApplyCalibration(CalibrationRecord{}, *channel, CalMethod::OnePort, {0}, false), "");
    Range().SetCorrectionEnabled(false);
    TCalData& d = Store();
    d.SetVMCPort(0);
    d.SetVMCLOFrequency(kLo);
    d.SetVMCIFFrequency(kIfRfMinusLo);
    d.SetVMCSetupOption(false);
    // Short, open and load give the three equations needed for the three unknowns of the box: e00,
    // e11 and the product e01·e10. They all go to port 0, while port 1 is fed zeros.
    for (int standard : {shortStd, openStd, loadStd}) {
      FeedReflections([&](int i) { return BehindBox(standard, i); }, [](int) { return Complex{}; });
      if (standard == shortStd) d.StoreShort(0, Range(), 0);
      if (standard == openStd) d.StoreOpen(0, Range(), 0);
      if (standard == loadStd) d.StoreLoad(0, Range(), 0, 0);
    }
  }
  Complex BehindBox(int standard, int i) const {
    // The standard sits on the IF side, so its model is taken at LO - RF, although point i of the
    // sweep and of the file is named by its RF.
    const Complex g = Kit().CalcOnePortStdGamma(0, standard, kLo - Frequency(i));
    const Complex t = BoxT(i);
    // The reflection seen through a two-port ended by g. For g = 0 just e00 remains. The
    // transmission enters as t·t because the wave crosses the box twice, and this is why its sign
    // is lost in the readings.
    return BoxE00(i) + t * t * g / (Complex{1.0, 0.0} - BoxE11(i) * g);
  }
  void Characterize(const std::string& file) { CharacterizeVmcMixer(CalibrationRecord{}, *channel, file); }

  // One data line in the Touchstone two-port order S11, S21, S12, S22, which makes s[0] the box's
  // e00, s[1] and s[2] its transmission and s[3] its e11.
  struct Row {
    double f;
    Complex s[4];
  };
  // Reads the file independently of the library's own reader. The option line is skipped and not
  // interpreted, so the writer must keep to hertz and to dB with degrees; another format would
  // show up as wrong numbers.
  static std::vector<Row> ReadRows(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#' || line[0] == '!') continue;
      std::istringstream s(line);
      Row r;
      s >> r.f;
      for (Complex& z : r.s) {
        double db = 0, deg = 0;
        s >> db >> deg;
        // 20 dB make a factor of ten in magnitude: the box's 0.7 is written as about -3.098 dB and
        // comes back as 10^(-0.1549) = 0.7.
        z = Polar(std::pow(10.0, db / 20), deg * M_PI / 180);
      }
      rows.push_back(r);
    }
    return rows;
  }

  TempDir dir;
};

// Runs the same box through the solve with three standards and then through the module's fit with
// four. The data is free of noise, so both have to return the box itself.
TEST_F(VmcCharacterizationTest, WrittenFileHoldsTheMixerBoxAtTheSweepFrequencies) {
  for (bool module : {false, true}) {
    SCOPED_TRACE(module);
    PrepareMixer();
    if (module) {
      // A second short in the next subclass: four standards for the module's fit.
      const int extra = AddStd(kStdShort);
      Kit().GetStd(extra).SetOffsetDelay(40e-12);
      Kit().SetShortStd(0, 1, extra);
      FeedReflections([&](int i) { return BehindBox(extra, i); }, [](int) { return Complex{}; });
      Store().StoreShort(0, Range(), 1);
      Store().SetModuleMeasured(true);
    }
    const auto file = dir / "CalMixer.s2p";
    Characterize(file.string());
    const auto rows = ReadRows(file);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kPoints));
    for (int i = 0; i < kPoints; ++i) {
      const Row& r = rows[static_cast<std::size_t>(i)];
      EXPECT_NEAR(r.f, Frequency(i), Frequency(i) * 1e-10);
      EXPECT_LT(Abs(r.s[0] - BoxE00(i)), 1e-9);
      EXPECT_LT(Abs(r.s[1] - BoxT(i)), 1e-9);
      // Exact equality is meant here: a reciprocal box has one transmission, so both columns must
      // carry the same printed number.
      EXPECT_EQ(r.s[1], r.s[2]);
      EXPECT_LT(Abs(r.s[3] - BoxE11(i)), 1e-9);
    }
    // A successful run clears the measured standards. With the setup option off it also leaves the
    // port's de-embedding disabled.
    EXPECT_FALSE(Store().IsShortMeasured(0));
    EXPECT_FALSE(Range().Fixture().DmbEnabledPort[0]);
    // The standards are used up.
    EXPECT_EQ(ErrorOf([&] { Characterize(file.string()); }), 200);
    Store().SetModuleMeasured(false);
  }
}

TEST_F(VmcCharacterizationTest, SetupOptionInstallsTheFileFromTheFixtureFolder) {
  for (bool inFolder : {false, true}) {
    SCOPED_TRACE(inFolder);
    PrepareMixer();
    Store().SetVMCSetupOption(true);
    const std::string target = GetDataFilePath(DataFolder::Fixture, "CalMixer.s2p", ".s2p", true);
    // A target left by an earlier pass would satisfy the existence check below, so it is removed
    // first.
    std::filesystem::remove(target);
    // In the second pass the file is written straight to the place it would be copied to, so
    // source and target are the same file and the installation has to cope with that.
    const std::string file = inFolder ? target : (dir / "CalMixer.s2p").string();
    Characterize(file);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_TRUE(Range().Fixture().DmbEnabledPort[0]);
    EXPECT_FALSE(Range().Fixture().DmbEnabledPort[1]);
    EXPECT_TRUE(Range().Fixture().DmbEnabled);
    EXPECT_TRUE(Range().Fixture().Simulator);
    // The fixture keeps the bare name without its folder, also when the characterization was given
    // a full path.
    EXPECT_EQ(Range().Fixture().DmbFile[0], "CalMixer.s2p");
    EXPECT_EQ(readFile(target), readFile(file));
  }
}

// Each row spoils one condition after a complete preparation, so the refusal can have no other
// cause. Whatever the reason, the short must still be measured and port 0 must not be de-embedded.
TEST_F(VmcCharacterizationTest, RefusalsAndFailedSavesKeepTheStandards) {
  const struct {
    const char* what;
    std::function<void()> spoil;
    std::string file;  // empty: a file in the test folder
    int helpContext;
  } cases[] = {
      {"port above 1", [this] { CalDataPeer::Setup(Store()).VMCPort = 2; }, "", 221},
      {"model without it", [this] { device.HasCalKitRestore = true; }, "", 200},
      {"port not calibrated", [this] { Store().SetVMCPort(1); }, "", 200},
      {"load missing", [this] { Store().Standards().Get(PortKey(StdClass::Load, 0)).Clear(); }, "", 200},
      {"module fit with three standards", [this] { Store().SetModuleMeasured(true); }, "", 200},
      {"file cannot be written", [] {}, "/nonexistent-folder/x/CalMixer.s2p", -2},
      // The written file cannot be copied: the fixture folder's place is taken by a file.
      {"copy fails",
       [this] {
         Store().SetVMCSetupOption(true);
         const std::string folder = GetDataFolder(DataFolder::Fixture, true);
         std::filesystem::remove_all(folder);
         // The folder's path ends with a separator, so parent_path() drops just that separator and
         // names the folder itself: "a/b/" becomes "a/b". The plain file put there keeps the
         // folder from being created again.
         writeFile(std::filesystem::path(folder).parent_path(), "x");
       },
       "", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrepareMixer();
    c.spoil();
    const std::string file = c.file.empty() ? (dir / "CalMixer.s2p").string() : c.file;
    // A file from the previous row goes away first; for a path that does not exist, remove just
    // returns false.
    std::filesystem::remove(file);
    const int error = ErrorOf([&] { Characterize(file); });
    // -2 in the table stands for an EAbort with whatever help context, since the row asks just
    // that the failed write is reported.
    if (c.helpContext == -2) EXPECT_NE(error, -1);
    else EXPECT_EQ(error, c.helpContext);
    EXPECT_TRUE(Store().IsShortMeasured(0));
    EXPECT_FALSE(Range().Fixture().DmbEnabledPort[0]);
    // The device flag and the module flag outlive a row and would refuse the next one for the
    // wrong reason. Removing the data root also clears away the file that took the fixture
    // folder's place.
    device.HasCalKitRestore = false;
    Store().SetModuleMeasured(false);
    std::filesystem::remove_all(GetDataRoot());
  }
}

// A remote name is joined to the fixture folder and gets the .s2p extension, an empty one falls
// back to vmctemp, and a name that climbs out of the folder with ".." throws instead of yielding a
// path.
TEST(VmcRemoteFilePath, NamesResolveInsideTheFixtureFolder) {
  const std::string folder = GetDataFolder(DataFolder::Fixture, true);
  EXPECT_EQ(VmcRemoteFilePath(""), folder + "vmctemp.s2p");
  EXPECT_EQ(VmcRemoteFilePath("mix"), folder + "mix.s2p");
  EXPECT_THROW(VmcRemoteFilePath("../../../../../etc/mix"), EAbort);
}

}  // namespace mixer_vector_char_test
}  // namespace orbel::test
