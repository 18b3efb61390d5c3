// A channel state file written by an earlier build of this program (fixtures/channel_state.sta):
// a segment sweep, a full two-port calibration, receiver and power corrections, port extension
// with loss, de-embedding and a port impedance conversion, with calibration and data. Today's
// code must load it to the same corrected output and save it back to the same bytes, so the
// keys, their order, the number formats and the defaults stay what stored files hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "channel_fixture.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/text/text_format.h"
#include "support/temp_dir.h"

namespace orbel {
namespace state_file_fixture_test {

const std::string kSection = "Channel2";
const std::string kFixture = std::string(ORBEL_SOURCE_DIR) + "/tests/model/fixtures/channel_state.sta";

void SetUpFixtureChannel(TChannel& c) {
  test::SetUpFullChannel(c);
  test::AddReceiverAndPowerTables(*c.ScanRange);
  test::PlaceWaves(*c.ScanRange);  // the file's raw waves predate the phase reference of arrivals
  c.ScanRange->Raw().SetTriggerMode(0);  // a load with data holds the channel, so the file is saved held
}

std::string SavedText(const TChannel& c, const std::string& name) {
  const std::string path = GetDataFolder(DataFolder::State, true) + name;
  TFastIni file(path);
  c.Save(file, kSection, kSaveCalDataState);
  file.Save();
  return test::readFile(path);
}

// Correction tables now keep every digit a value needs to read back as itself; the earlier
// build wrote the stimulus with twelve significant digits and each term with ten. The text with
// their data lines rewritten in that form.
std::string WithCorrectionDataAsEarlierWritten(const std::string& text) {
  std::string out;
  bool correctionData = false;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.find('[') != std::string::npos) {
      correctionData = line.find("\\Correction\\") != std::string::npos && line.ends_with("\\Data]");
    } else if (correctionData && !line.empty()) {
      const std::vector<double> v = ParseDoubleList(line);
      line.clear();
      AppendExpNumber(line, v[0]);
      for (std::size_t k = 1; k < v.size(); ++k) AppendSignedExpNumber(line, v[k]);
    }
    out += line;
    if (end < text.size()) out += "\r\n";
    from = end + 2;
  }
  return out;
}

TEST(StateFileFixture, TheSameChannelSavesTheStoredText) {
  const std::string stored = test::readFile(kFixture);
  ASSERT_FALSE(stored.empty()) << kFixture;
  test::ChannelFixture a;
  SetUpFixtureChannel(*a.channel);
  EXPECT_EQ(WithCorrectionDataAsEarlierWritten(SavedText(*a.channel, "built.sta")), stored);
}

TEST(StateFileFixture, LoadsToTheSameCorrectedOutputAndSavesBackByteForByte) {
  const std::string stored = test::readFile(kFixture);
  ASSERT_FALSE(stored.empty()) << kFixture;
  test::WriteLineNetwork("cable");  // the de-embedding network the file names
  test::ChannelFixture b;
  b.channel->SetEnabled(true);  // the window's switch
  {
    TFastIni file(kFixture);
    b.channel->Load(file, kSection, kSaveCalDataState);
  }
  EXPECT_EQ(SavedText(*b.channel, "again.sta"), stored);

  test::ChannelFixture a;
  SetUpFixtureChannel(*a.channel);
  const TScanRange& ra = *a.channel->ScanRange;
  const TScanRange& rb = *b.channel->ScanRange;
  ASSERT_EQ(rb.Plan().Count(), ra.Plan().Count());
  for (int port = 0; port < 2; ++port) {
    EXPECT_EQ(rb.Corrections().IsPowerCorrActive(port), ra.Corrections().IsPowerCorrActive(port));
    EXPECT_EQ(rb.Corrections().IsRcvCorrActive(kMeasTestWave, port), ra.Corrections().IsRcvCorrActive(kMeasTestWave, port));
    for (int i = 0; i < ra.Plan().Count(); ++i)
      EXPECT_NEAR(b.channel->ScanRange->Corrections().GetPointPowerCorrection(port, i),
                  a.channel->ScanRange->Corrections().GetPointPowerCorrection(port, i), 1e-9);
  }
  // The stored points first, then the same raw waves measured again.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "stored points" : "measured again");
    if (pass == 1) test::FeedChannel(*b.channel->ScanRange);
    test::ExpectSameCorrectedData(ra, rb, 1e-8);
  }
}

}  // namespace state_file_fixture_test
}  // namespace orbel
