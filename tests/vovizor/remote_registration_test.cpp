// Registering a remote module on the emulated modules: the remote-mode record in the module's
// memory, its image and its section of "ACMList.dat", the serial named in decimal, and what is
// refused (no module, old firmware, a serial that is no number, a failed write) with nothing
// written; the cycle's figures by the module's type.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings/fast_ini.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/remote/remote_registration.h"

namespace orbel::test {
namespace {

std::string ListPath() { return RemoteListPath(false); }
std::string ImagePath(const std::string& name) { return RemoteImagePath(name, false); }
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class RemoteRegistration : public FrontEndFixture, public ::testing::Test {
protected:
  RemoteRegistration() { SetMessageBoxPresenter(&boxes); }
  // A fault given is armed before the collection opens the module.
  void Plug(const std::string& serial, int type = kRemoteModuleType, const std::string& fault = "") {
    ASSERT_TRUE(emu.plug("m", type, serial));
    if (!fault.empty()) ASSERT_TRUE(emu.command("fault m " + fault));
    modules->RefreshModules();
    ASSERT_TRUE(ecal->IsModulePresent());
  }
  std::string Memory(std::uint32_t address, std::uint32_t length) {
    std::string bytes(length, '\0');
    EXPECT_TRUE(modules->ReadMemory(ecal->SelectedModule(), address, bytes.data(), length));
    return bytes;
  }
  std::string LastBox() const { return boxes.shown.empty() ? "" : boxes.shown.back().text; }
  void ExpectNothingWritten() {
    EXPECT_FALSE(std::filesystem::exists(ListPath()));
    EXPECT_EQ(Memory(RemoteRecordAddress(kRemoteModuleType), 4), std::string(4, '\0'));
  }
  RecordingBoxes boxes;
};

TEST(RemoteRecord, FiguresOfTheRecordAndTheCycle) {
  const auto record = RemoteModeRecord(667);
  EXPECT_EQ(std::vector<int>(record.begin(), record.end()), (std::vector<int>{0x55, 0x9B, 0x02, 0xF2}));
  EXPECT_EQ(RemoteDwellMs(1.5, 0.5, 3), 667);
  EXPECT_EQ(RemoteDwellMs(2.5, 0.3, 5), 560);
  EXPECT_EQ(MinimalRemoteCycle(0), 1.5);
  EXPECT_EQ(RemoteStateCount(1), 5);
  struct Name {
    const char* text;
    const char* name;  // nullptr: refused
  };
  for (const Name& c : {Name{"12345678", "12345678"}, Name{"01234567", "1234567"}, Name{"00000000", "0"},
                        Name{"AB123456", nullptr}, Name{"1234 567", nullptr}, Name{"", nullptr},
                        Name{"-1234567", nullptr}, Name{"99999999999", nullptr}}) {
    SCOPED_TRACE(c.text);
    const auto name = RemoteModuleName(c.text);
    EXPECT_EQ(name.has_value(), c.name != nullptr);
    if (name && c.name) EXPECT_EQ(*name, c.name);
  }
}

TEST(RemoteModuleList, SectionsWithoutAUsableIdAreNotRegistered) {
  struct Case {
    const char* text;
    int type;
  };
  for (const Case& c : {Case{"[1234567]\r\nID=10\r\n", 10}, Case{"[1234567]\r\nID=abc\r\n", -1},
                        Case{"[1234567]\r\nType=10\r\n", -1}, Case{"[1234567]\r\nID=-5\r\n", -1},
                        Case{"[01234567]\r\nID=10\r\n", -1}, Case{"\x01\xFF[1234567", -1},
                        // An unknown code reads; the image reader then finds no factory area.
                        Case{"[1234567]\r\nID=99\r\n", 99}}) {
    SCOPED_TRACE(c.text);
    {
      std::ofstream out(RemoteListPath(true), std::ios::binary | std::ios::trunc);
      out << c.text;
    }
    EXPECT_EQ(RegisteredRemoteType(TFastIni(RemoteListPath(false)), "1234567"), c.type);
  }
}

TEST_F(RemoteRegistration, CycleTimesFollowTheModulesType) {
  EXPECT_DOUBLE_EQ(ecal->GetRemoteCycleTime(), 2.1);  // no module: 3 standards, 0.5 s extra
  Plug("12345678", 1);                                  // 5 standards
  EXPECT_EQ(ecal->GetRemoteStateCount(), 5);
  ecal->SetRemoteCycleTime(1.0);                         // asks for -1.6 s extra
  EXPECT_DOUBLE_EQ(ecal->Settings().RemoteCycleTime, 0.3);
  EXPECT_DOUBLE_EQ(ecal->GetRemoteCycleTime(), 2.9);
}

TEST_F(RemoteRegistration, WritesTheRecordThenTheImageAndTheList) {
  Plug("01234567");
  ASSERT_TRUE(ecal->RegisterRemoteModule()) << ecal->LastError().message;
  EXPECT_TRUE(boxes.shown.empty());
  const std::uint32_t at = ModuleImageSize(kRemoteModuleType) - 4;
  EXPECT_EQ(Memory(at, 4), "\x55\x9B\x02\xF2");
  // The image: the backup's blocks of the memory, the record in its last 4 bytes.
  const std::string image = FileText(ImagePath("1234567"));
  std::string blocks;
  for (int b = 0; b < BackupBlockCount(kRemoteModuleType); ++b)
    blocks += Memory(BackupBlockAddress(kRemoteModuleType, b), kBackupBlockSize);
  EXPECT_TRUE(image == blocks);
  EXPECT_EQ(image.substr(image.size() - 4), "\x55\x9B\x02\xF2");
  TFastIni list(ListPath());
  EXPECT_EQ(RegisteredRemoteType(list, "1234567"), kRemoteModuleType);
  EXPECT_EQ(RegisteredRemoteType(list, "01234567"), -1);

  // Again with another cycle: the section rewritten once, the record holds the new dwell.
  ecal->SetRemoteExtraTime(2.5);  // (1.5 + 2.5) / 3 s
  ASSERT_TRUE(ecal->RegisterRemoteModule());
  const auto record = RemoteModeRecord(1333);
  EXPECT_EQ(Memory(at, 4), std::string(record.begin(), record.end()));
  EXPECT_EQ(TFastIni(ListPath()).SectionLineCount("1234567"), 1);
}

TEST_F(RemoteRegistration, RefusalsWriteNothing) {
  EXPECT_FALSE(ecal->RegisterRemoteModule());
  EXPECT_EQ(LastBox(), "VoviZor Module not connected");
  EXPECT_FALSE(std::filesystem::exists(ListPath()));

  Plug("AB123456");
  EXPECT_FALSE(ecal->RegisterRemoteModule());
  EXPECT_EQ(LastBox(), "Remote Mode requires a numeric serial number");
  ExpectNothingWritten();

  ASSERT_TRUE(emu.command("unplug m"));
  modules->RefreshModules();
  Plug("12345678", kRemoteModuleType, "low-release on");
  EXPECT_FALSE(ecal->RegisterRemoteModule());
  EXPECT_EQ(LastBox(), "The Auto Cal Module does not support the Remote Mode. The firmware update is required.");
  ExpectNothingWritten();
}

TEST_F(RemoteRegistration, AFailedRecordWriteKeepsTheFormerImageAndList) {
  Plug("12345678");
  ASSERT_TRUE(ecal->RegisterRemoteModule());
  const std::string image = FileText(ImagePath("12345678")), list = FileText(ListPath());
  ecal->SetRemoteExtraTime(5);
  ASSERT_TRUE(emu.command("fault m refuse on"));
  EXPECT_FALSE(ecal->RegisterRemoteModule());
  EXPECT_EQ(ecal->LastError().number, 230);
  EXPECT_EQ(ecal->LastError().message, "ACM Write Error");
  EXPECT_TRUE(FileText(ImagePath("12345678")) == image);
  EXPECT_EQ(FileText(ListPath()), list);
}

}  // namespace
}  // namespace orbel::test
