// The calibration module collection on the emulated modules: finding and identifying modules,
// switching them, their temperature, memory in pieces with the busy wait, checked blocks,
// backup and recovery, and the serial and device-ID editor.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/files/crc32.h"
#include "support/temp_dir.h"
#include "support/vovizor/module_fixture.h"
#include "vovizor/modules/module_types.h"

namespace orbel::test {
namespace {

class ModuleCollection : public ModuleCollectionFixture, public ::testing::Test {
protected:
  // The lines of the call log for one module that are vendor requests of that number.
  std::vector<std::string> Requests(const std::string& id, int request) {
    std::vector<std::string> lines;
    const std::string head = " " + std::to_string(request) + " ";
    for (const std::string& line : emu.logOf(id))
      if (line.rfind("control 0x", 0) == 0 && line.find(head, 12) == 12) lines.push_back(line);
    return lines;
  }
  // Arms a flip of the identity read's data (124 bytes at 0) on the next `times` reads.
  void FlipIdentityReads(const std::string& id, int times) {
    hook = [this, id, left = times](const ModuleRequest& r) mutable {
      if (r.request == 2 && r.value == 0 && r.index == 0 && r.length == 124 && left > 0) {
        --left;
        emu.command("fault " + id + " flip 1");
      }
    };
  }
  std::vector<std::uint8_t> Memory(TECalModuleCollection& modules, int slot, std::uint32_t address, std::uint32_t n) {
    std::vector<std::uint8_t> bytes(n);
    EXPECT_TRUE(modules.ReadMemory(slot, address, bytes.data(), n));
    return bytes;
  }
  TempDir dir;
  RecordingBoxes boxes;
};

TEST_F(ModuleCollection, OneRefreshFindsModulesPluggedTogetherAndFiresOnce) {
  auto modules = MakeCollection();
  int changes = 0, changes2 = 0;
  modules->OnModulesChanged = [&] { ++changes; };
  modules->OnModulesChanged2 = [&] { ++changes2; };
  ASSERT_TRUE(emu.plug("two-a", 1, "AA000001"));
  ASSERT_TRUE(emu.plug("two-b", 16, "BB000002", "product=38"));
  ASSERT_TRUE(emu.plug("other", 0, "CC000003"));
  ASSERT_TRUE(emu.command("fault other wrong-ids on"));
  modules->RefreshModules();
  EXPECT_EQ(std::make_pair(changes, changes2), std::make_pair(1, 1));
  EXPECT_TRUE(modules->IsPresent(0));
  EXPECT_TRUE(modules->IsPresent(1));
  EXPECT_FALSE(modules->IsPresent(2)) << "another product is closed again";
  EXPECT_EQ(modules->GetModuleType(0), 1);
  EXPECT_EQ(modules->GetSerialNumber(1), "BB000002");
  EXPECT_EQ(modules->GetDeviceRelease(0), 0x0200);
  EXPECT_TRUE(modules->IsCalibrationModule(0));
  EXPECT_TRUE(modules->IsInLineModule(1));
  EXPECT_FALSE(modules->IsInLineModule(0));
  EXPECT_EQ(Requests("two-a", 7).size(), 1u) << "reset once after identification";
  // Nothing new: no event. A module pulled between refreshes closes its slot.
  modules->RefreshModules();
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(emu.command("unplug two-a"));
  modules->RefreshModules();
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(modules->IsPresent(0));
  EXPECT_TRUE(modules->IsPresent(1));
  // Absent slots and slots beyond the 16 answer without USB.
  for (int slot : {0, -1, 16}) {
    double t = 0;
    EXPECT_EQ(modules->GetModuleType(slot), -1);
    EXPECT_EQ(modules->GetSerialNumber(slot), "00000000");
    EXPECT_EQ(modules->SetSwitchState(slot, 0), -1);
    EXPECT_FALSE(modules->ReadTemperature(slot, t));
  }
}

TEST_F(ModuleCollection, AnUnreadableIdentityLeavesAnUnidentifiedModuleThatNothingWrites) {
  struct Case {
    int flips;
    bool identified;
  };
  for (const Case c : {Case{2, false}, Case{1, true}}) {
    SCOPED_TRACE(c.flips);
    ASSERT_TRUE(emu.plug("ident", 4, "ID000004"));
    auto modules = MakeCollection();
    FlipIdentityReads("ident", c.flips);
    modules->RefreshModules();
    hook = nullptr;
    ASSERT_TRUE(modules->IsPresent(0));
    EXPECT_EQ(modules->IsIdentified(0), c.identified);
    EXPECT_EQ(modules->GetModuleType(0), c.identified ? 4 : -1);
    EXPECT_EQ(modules->GetSerialNumber(0), c.identified ? "ID000004" : "00000000");
    EXPECT_EQ(ModulePortCount(modules->GetModuleType(0)), 4);
    EXPECT_EQ(modules->SetSwitchState(0, 0) >= 0, c.identified);
    std::uint32_t address = 0x1000;
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(modules->WriteMemory(0, address, bytes, 4), c.identified);
    EXPECT_EQ(modules->BackupToFile(0, (dir / "ident.acm").string()), c.identified);
    ASSERT_TRUE(emu.command("unplug ident"));
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ModuleCollection, ASerialOtherThanLettersAndDigitsReadsAsNoneWhileTheTypeIsTaken) {
  ASSERT_TRUE(emu.plug("punct", 0, "PU000001"));
  auto modules = MakeCollection();
  modules->RefreshModules();
  std::uint8_t record[124] = {};
  const std::string serial = "AB-12.34";
  std::copy(serial.begin(), serial.end(), record + 64);
  record[72] = 7;
  std::uint32_t address = 0;
  ASSERT_TRUE(modules->WriteCheckedBlock(0, address, record, 124));
  ASSERT_TRUE(modules->ReadIdentity(0));
  EXPECT_EQ(modules->GetSerialNumber(0), "00000000");
  EXPECT_EQ(modules->GetModuleType(0), 7);
}

TEST_F(ModuleCollection, ARememberedStateIsNotSentAgainUntilItIsForgotten) {
  ASSERT_TRUE(emu.plug("sw", 0, "SW000001"));
  auto modules = MakeCollection();
  modules->RefreshModules();
  EXPECT_EQ(modules->GetSwitchState(0), -1);
  EXPECT_EQ(modules->SetSwitchState(0, 3), 1);
  EXPECT_EQ(modules->SetSwitchState(0, 3), 0);
  EXPECT_EQ(Requests("sw", 5).size(), 1u);
  modules->ForgetSwitchState(0);
  EXPECT_EQ(modules->SetSwitchState(0, 3), 1);
  const auto sent = Requests("sw", 5);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent.back(), "control 0x40 5 0x0040 0x0000 0 state 3");
  // Codes the type lacks, or none at all, are refused unsent; a refused write forgets.
  for (int code : {-1, 7, 26, 1000}) EXPECT_EQ(modules->SetSwitchState(0, code), -1) << code;
  EXPECT_EQ(Requests("sw", 5).size(), 2u);
  EXPECT_EQ(modules->GetSwitchState(0), 3);
  ASSERT_TRUE(emu.command("fault sw refuse 1"));
  EXPECT_EQ(modules->SetSwitchState(0, 4), -1);
  EXPECT_EQ(modules->GetSwitchState(0), -1);
}

TEST_F(ModuleCollection, TemperatureIsSignedDegreesAndAFractionOf256) {
  ASSERT_TRUE(emu.plug("temp", 0, "TT000001"));
  auto modules = MakeCollection();
  modules->RefreshModules();
  for (const double degrees : {-0.5, 31.25, -40.0}) {
    ASSERT_TRUE(emu.command("temperature temp " + std::to_string(degrees)));
    double read = 99;
    ASSERT_TRUE(modules->ReadTemperature(0, read));
    EXPECT_DOUBLE_EQ(read, degrees);
  }
  ASSERT_TRUE(emu.command("fault temp short 1"));
  double read = 99;
  EXPECT_FALSE(modules->ReadTemperature(0, read));
}

TEST_F(ModuleCollection, TransfersAreCutAt4096ByteBoundaries) {
  ASSERT_TRUE(emu.plug("pieces", 0, "PP000001"));
  auto modules = MakeCollection();
  modules->RefreshModules();
  struct Case {
    std::uint32_t address, length;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {4000, 3000, {"0x0000 0x0fa0 96", "0x0000 0x1000 2904"}},
      {4096, 8192, {"0x0000 0x1000 4096", "0x0000 0x2000 4096"}},
      {0x1FFFF, 2, {"0x0001 0xffff 1", "0x0002 0x0000 1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes(c.length);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    ASSERT_TRUE(emu.command("log clear"));
    std::uint32_t address = c.address;
    ASSERT_TRUE(modules->WriteMemory(0, address, bytes.data(), c.length));
    EXPECT_EQ(address, c.address + c.length);
    std::vector<std::string> pieces;
    for (const std::string& line : Requests("pieces", 3)) pieces.push_back(line.substr(15));
    EXPECT_EQ(pieces, c.pieces) << c.address;
    EXPECT_EQ(Memory(*modules, 0, c.address, c.length), bytes);
  }
  // A read that fails part-way has moved the address past the pieces done.
  std::vector<std::uint8_t> bytes(3000);
  std::uint32_t address = 4000;
  hook = [this, n = 0](const ModuleRequest& r) mutable {
    if (r.request == 2 && ++n == 2) emu.command("fault pieces refuse 1");
  };
  EXPECT_FALSE(modules->ReadMemory(0, address, bytes.data(), 3000));
  EXPECT_EQ(address, 4096u);
}

TEST_F(ModuleCollection, AWriteWaitsForTheBusyWordAndOnlyBusyAnswersCountAgainstTheLimit) {
  ASSERT_TRUE(emu.plug("busy", 0, "BB000001"));
  auto modules = MakeCollection();
  modules->RefreshModules();
  const std::uint8_t byte = 0x5A;
  // Busy until exactly 10 s, free at the next poll: done.
  ASSERT_TRUE(emu.command("busy busy 1000"));
  double before = ElapsedSeconds();
  std::uint32_t address = 0x2000;
  EXPECT_TRUE(modules->WriteMemory(0, address, &byte, 1));
  EXPECT_NEAR(ElapsedSeconds() - before, 10.01, 1e-9);
  // Busy for good: the piece fails once 10 s have passed, without sleeping.
  ASSERT_TRUE(emu.command("fault busy stuck-busy on"));
  before = ElapsedSeconds();
  address = 0x2000;
  EXPECT_FALSE(modules->WriteMemory(0, address, &byte, 1));
  EXPECT_NEAR(ElapsedSeconds() - before, 10.01, 1e-9);
  ASSERT_TRUE(emu.command("fault busy stuck-busy off"));
  // A failed busy poll fails the write.
  ASSERT_TRUE(emu.command("fault busy short 1"));
  EXPECT_FALSE(modules->WriteMemory(0, address, &byte, 1));
}

TEST_F(ModuleCollection, CheckedBlocksCarryTheirCrcAndAreReadBack) {
  ASSERT_TRUE(emu.plug("crc", 0, "CR000001"));
  auto modules = MakeCollection();
  modules->RefreshModules();
  const std::vector<std::uint8_t> data = {10, 20, 30, 40, 50};
  std::uint32_t address = 0x3000;
  ASSERT_TRUE(modules->WriteCheckedBlock(0, address, data.data(), 5));
  EXPECT_EQ(address, 0x3000u + 9);
  const auto stored = Memory(*modules, 0, 0x3000, 9);
  const std::uint32_t crc = CalcCrc32(0, data.data(), 5);
  EXPECT_EQ(stored[5] | stored[6] << 8 | stored[7] << 16 | static_cast<std::uint32_t>(stored[8]) << 24, crc);
  std::vector<std::uint8_t> read(5);
  address = 0x3000;
  EXPECT_TRUE(modules->ReadCheckedBlock(0, address, read.data(), 5));
  EXPECT_EQ(read, data);
  EXPECT_EQ(address, 0x3000u + 9);
  // A flipped byte on the way in fails the check; pulled in a block read fails it too.
  ASSERT_TRUE(emu.command("fault crc flip 1"));
  address = 0x3000;
  EXPECT_FALSE(modules->ReadCheckedBlock(0, address, read.data(), 5));
  ASSERT_TRUE(emu.command("fault crc unplug 1"));
  address = 0x3000;
  EXPECT_FALSE(modules->ReadCheckedBlock(0, address, read.data(), 5));
  EXPECT_TRUE(modules->IsPresent(0)) << "only a refresh closes the slot";
  modules->RefreshModules();
  EXPECT_FALSE(modules->IsPresent(0));
}

TEST_F(ModuleCollection, BackupsCopyTheTypesImageAndARecoveryReproducesIt) {
  ScriptedForms forms;
  ASSERT_TRUE(emu.plug("inline", 16, "IL000001"));
  ASSERT_TRUE(emu.plug("src", 0, "SR000001"));
  ASSERT_TRUE(emu.plug("dst", 0, "DS000002"));
  auto modules = MakeCollection(&forms);
  modules->RefreshModules();
  const auto file = [&](const char* name) { return (dir / name).string(); };
  ASSERT_TRUE(modules->BackupToFile(0, file("inline.acm")));
  EXPECT_EQ(std::filesystem::file_size(file("inline.acm")), 1966080u);
  EXPECT_EQ(forms.positions.size(), 31u) << "shown, then one step a block";
  EXPECT_EQ(forms.positions.back(), 30);
  EXPECT_FALSE(forms.shown);

  // Marks on both sides of the gap the backup leaves out.
  const std::uint8_t marks[] = {0xA1, 0xB2, 0xC3};
  const std::uint32_t places[] = {0x7FFFF, 0x90000, 0x100000};
  for (int i = 0; i < 3; ++i) {
    std::uint32_t address = places[i];
    ASSERT_TRUE(modules->WriteMemory(1, address, &marks[i], 1));
  }
  ASSERT_TRUE(modules->BackupToFile(1, file("src.acm")));
  const std::string image = readFile(file("src.acm"));
  ASSERT_EQ(image.size(), 1048576u);
  EXPECT_EQ(static_cast<std::uint8_t>(image[0x7FFFF]), 0xA1);
  EXPECT_EQ(static_cast<std::uint8_t>(image[0x80000]), 0xC3) << "0x100000 follows 0x7FFFF";
  EXPECT_EQ(image.substr(64, 8), "SR000001");

  forms.positions.clear();
  ASSERT_TRUE(modules->RestoreFromFile(2, file("src.acm")));
  EXPECT_EQ(forms.operation, "Recovery");
  EXPECT_EQ(forms.positions.size(), 17u);
  ASSERT_TRUE(modules->BackupToFile(2, file("dst.acm")));
  EXPECT_EQ(readFile(file("dst.acm")), image);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ModuleCollection, ARecoveryRefusesFilesOfAnotherSizeOrModuleAndWritesNothing) {
  ASSERT_TRUE(emu.plug("keep", 0, "KP000001"));
  ASSERT_TRUE(emu.plug("four", 4, "FP000001"));
  auto modules = MakeCollection();
  modules->RefreshModules();
  const auto file = [&](const char* name) { return (dir / name).string(); };
  ASSERT_TRUE(modules->BackupToFile(0, file("keep.acm")));
  const std::string image = readFile(file("keep.acm"));
  ASSERT_TRUE(modules->BackupToFile(1, file("four.acm")));
  std::string badCrc = image;
  badCrc[70] = 'x';
  std::string otherType = image;
  otherType[72] = 2;  // a valid identity of type 2: its CRC made again
  const std::uint32_t crc = CalcCrc32(0, otherType.data(), 124);
  for (int i = 0; i < 4; ++i) otherType[124 + i] = static_cast<char>(crc >> (8 * i));
  writeFile(dir / "short.acm", image.substr(0, image.size() - 1));
  writeFile(dir / "long.acm", image + "x");
  writeFile(dir / "crc.acm", badCrc);
  writeFile(dir / "type.acm", otherType);
  for (const char* name : {"short.acm", "long.acm", "crc.acm", "type.acm", "four.acm"}) {
    SCOPED_TRACE(name);
    boxes.shown.clear();
    ASSERT_TRUE(emu.command("log clear"));
    EXPECT_FALSE(modules->RestoreFromFile(0, file(name)));
    EXPECT_TRUE(Requests("keep", 3).empty()) << "nothing written";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "VoviZor Module Recovery");
  }
  EXPECT_FALSE(modules->RestoreFromFile(0, file("missing.acm")));
  // A backup into a folder that cannot be written leaves the former file.
  EXPECT_FALSE(modules->BackupToFile(0, (dir / "no-folder" / "x.acm").string()));
  // A block that cannot be read ends the backup with its box; the former file stays.
  ASSERT_TRUE(emu.command("fault keep refuse 1"));
  boxes.shown.clear();
  EXPECT_FALSE(modules->BackupToFile(0, file("four.acm")));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "   VoviZor Module Read Error   ");
  EXPECT_EQ(std::filesystem::file_size(file("four.acm")), 3932160u);
}

TEST_F(ModuleCollection, TheSerialEditorPadsCutsAndRefusesTextsTheModuleCouldNotRead) {
  ScriptedForms forms;
  ASSERT_TRUE(emu.plug("ser", 0, "SE000001"));
  auto modules = MakeCollection(&forms);
  modules->RefreshModules();
  struct Case {
    std::string text;
    int device;
    std::string serial;
    int type;
    bool refused;
  };
  const Case cases[] = {
      {"123", 3, "00000123", 3, false},         {"", 1, "00000000", 1, false},
      {" ABCDEFGHIJ ", 5, "ABCDEFGH", 5, false}, {"AB-12345", 2, "ABCDEFGH", 5, true},
      {"AB 12345", 2, "ABCDEFGH", 5, true},     {"AB\xC3\xA9" "1234", 2, "ABCDEFGH", 5, true},
      {"X1234567.", 7, "X1234567", 7, false},
  };
  std::string serial = "SE000001";
  int type = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    boxes.shown.clear();
    forms.editorsShown.clear();
    forms.edit = [&](ECalSerialEditor& e) {
      e.SetSerial(c.text);
      e.ClickDevice(c.device);
    };
    if (c.refused) ASSERT_TRUE(emu.command("log clear"));
    modules->EditSerialNumber(0);
    ASSERT_EQ(forms.editorsShown.size(), 1u);
    EXPECT_EQ(forms.editorsShown[0].serial, serial);
    EXPECT_EQ(forms.editorsShown[0].deviceId, type);
    EXPECT_EQ(boxes.shown.size(), c.refused ? 1u : 0u);
    if (c.refused) EXPECT_TRUE(Requests("ser", 3).empty());
    serial = c.serial;
    type = c.type;
    EXPECT_EQ(modules->GetSerialNumber(0), c.serial);
    EXPECT_EQ(modules->GetModuleType(0), c.type);
  }
  // Close writes nothing.
  forms.assign = false;
  ASSERT_TRUE(emu.command("log clear"));
  modules->EditSerialNumber(0);
  EXPECT_TRUE(Requests("ser", 3).empty());
  // The editor repairs an unidentified module: it shows no device, then writes the identity.
  forms.assign = true;
  forms.editorsShown.clear();
  forms.edit = [](ECalSerialEditor& e) {
    EXPECT_FALSE(e.AssignEnabled());
    e.SetSerial("RP000009");
    e.ClickDevice(6);
  };
  FlipIdentityReads("ser", 1);
  modules->EditSerialNumber(0);
  hook = nullptr;
  EXPECT_EQ(forms.editorsShown.at(0).deviceId, -1);
  EXPECT_TRUE(modules->IsIdentified(0));
  EXPECT_EQ(modules->GetSerialNumber(0), "RP000009");
  EXPECT_EQ(modules->GetModuleType(0), 6);
}

}  // namespace
}  // namespace orbel::test
