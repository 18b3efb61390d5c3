// The raw receiver data file on the emulated module: 201 points in the file's format, read back
// by the channel's loader, the channel's set-up as before; over the raw socket the command
// parks while it sweeps (another connection is served meanwhile), *OPC? after it answers once
// the file is written, and a name outside the data root writes nothing.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/files/data_folders.h"
#include "foundation/text/text_format.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_data_file.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"

#include "service_bench_host.h"

namespace orbel::test {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RawDataOnBench : public ServiceBenchHost {
protected:
  RawDataOnBench() {
    Command("connect dut");
    TChannel& channel = GetActiveChannel(*swept.views);
    TScanRange& r = *channel.ScanRange;
    r.Plan().BeginUpdate();
    r.Plan().SetPoints(201);
    r.Plan().SetStartFrequency(300e3);
    r.Plan().SetStopFrequency(3e9);
    r.Plan().EndUpdate();
    channel.SetTraceCount(1);
    channel.SetTraceMeasurement(0, kMeasSParameter, 1, 0);
    Connect();
  }
  TChannel& Channel() { return GetActiveChannel(*swept.views); }
  std::filesystem::path RawFolder() { return GetDataFolder(DataFolder::RawData, false); }
};

TEST_F(RawDataOnBench, TheFileHoldsEveryPointAndTheChannelComesBack) {
  service->SaveRawDataFile("test");
  const std::filesystem::path path = RawFolder() / "test.raw";
  const std::string text = ReadAll(path);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 201u);
  EXPECT_EQ(lines[0].substr(0, 18), "3.00000000000E+05\t");
  for (const std::string& line : lines) EXPECT_EQ(ParseDoubleList(line).size(), 17u) << line;
  // The set-up as before.
  EXPECT_EQ(Channel().TraceCount(), 1);
  EXPECT_EQ(Channel().ScanRange->Plan().Points, 201);

  // The loader takes the file back (its point count and frequencies match).
  TRawScanRange& raw = Channel().ScanRange->Raw();
  EXPECT_NO_THROW(raw.LoadRawDataFile(path.string()));
}

TEST_F(RawDataOnBench, OverTheRawSocketTheCommandParksWhileItSweeps) {
  context.service = service.get();
  auto c = Client();
  auto other = Client();
  ASSERT_TRUE(c->Send("MMEM:STOR:RAW \"remote\";*OPC?\n"));
  ASSERT_TRUE(RunUntil([&] { return Waiting() > 0; }));
  // Another connection is served while the first one is parked.
  EXPECT_EQ(other->Query("*IDN?").value_or("").empty(), false);
  EXPECT_EQ(c->ReadLine(), "1");
  EXPECT_TRUE(std::filesystem::exists(RawFolder() / "remote.raw"));
  EXPECT_EQ(Channel().TraceCount(), 1);
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");

  // Outside the data root: refused, nothing written.
  const std::filesystem::path outside = std::filesystem::temp_directory_path() / "orbel_raw_outside.raw";
  std::filesystem::remove(outside);
  for (const std::string& name : {outside.string(), std::string("../../outside.raw")}) {
    ASSERT_TRUE(c->Send("MMEM:STOR:RAW \"" + name + "\"\n"));
    const std::string error = c->Query("SYST:ERR?").value_or("");
    EXPECT_NE(error.rfind("0,", 0), 0u) << name << ": " << error;
  }
  EXPECT_FALSE(std::filesystem::exists(outside));

  // A connection closed while parked: the set-up comes back, nothing is written.
  ASSERT_TRUE(c->Send("MMEM:STOR:RAW \"closed\"\n"));
  ASSERT_TRUE(RunUntil([&] { return Waiting() > 0; }));
  c->Disconnect();
  ASSERT_TRUE(RunUntil([&] { return Waiting() == 0; }));
  EXPECT_FALSE(std::filesystem::exists(RawFolder() / "closed.raw"));
  EXPECT_EQ(Channel().TraceCount(), 1);
}

}  // namespace
}  // namespace orbel::test
