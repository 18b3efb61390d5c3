// The EEPROM tool on the emulated module: the stored model entry and serial, the scrambled
// backup of the whole memory (its own inverse, seeded by the serial, replaced only when the
// whole memory was read), its restore into the analyzer it came from (judged whole before any
// write, each piece read back), the extender serials, and the controls that never act.
#include "service/eeprom_tool.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "service/eeprom_backup.h"
#include "support/foundation/recorded_box_texts.h"
#include "support/sweep/scanner_test_access.h"
#include "support/sweep/swept_channels.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace {

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EepromToolOnModule : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(swept.Connect()); }
  // The tool's backup of the module as it is now.
  std::filesystem::path SavedBackup() {
    const auto file = folder / "20240117.bin";
    TEEPROMFrm form(*swept.scanner, swept.device);
    EXPECT_TRUE(form.SaveBackup(file));
    return file;
  }
  // Counts the engine's sweep resumptions from now.
  void CountResumes() {
    swept.scanner->OnSweepReset = [this] { ++resumed; };
  }
  static constexpr std::uint32_t kSize = 1015808;
  SweptChannels swept{SweepBackend::EmulatedModule};
  RecordedBoxTexts boxes;
  TempDir folder;
  int resumed = 0;
};

TEST_F(EepromToolOnModule, ShowsTheStoredIdentificationAndKeepsItsControlsDisabled) {
  TEEPROMFrm form(*swept.scanner, swept.device);
  // The module reports model type 41 (its information block); 44 is the other PXI entry.
  EXPECT_EQ(form.ModelEntry(), TEEPROMFrm::ModelEntryOfType(swept.device.ModelType));
  EXPECT_EQ(TEEPROMFrm::ModelEntryOfType(41), 37);
  EXPECT_EQ(TEEPROMFrm::ModelEntryOfType(44), 40);
  EXPECT_EQ(TEEPROMFrm::ModelEntryOfType(1), -1);
  EXPECT_TRUE(form.ModelListEnabled());
  EXPECT_EQ(form.SerialNumber(), "20240117");
  EXPECT_EQ(form.BackupFileName(), "20240117");
  EXPECT_FALSE(TEEPROMFrm::IdentificationWriteEnabled() || TEEPROMFrm::TestEnabled() ||
               TEEPROMFrm::LoadBackupEnabled() || TEEPROMFrm::AuxWritesEnabled());
  for (const auto& [typed, stored] : std::vector<std::pair<std::string, std::string>>{
           {"1234", "00001234"}, {" 77 ", "00000077"}, {"123456789", "12345678"}, {"", "00000000"}})
    EXPECT_EQ(TEEPROMFrm::EightCharacterSerial(typed), stored) << typed;
}

TEST_F(EepromToolOnModule, TheBackupIsTheScrambledMemoryInWholePieces) {
  const std::uint32_t size = static_cast<std::uint32_t>(TDevice::GetMemorySize(swept.device.ModelType));
  ASSERT_EQ(size, 1015808u);
  const auto file = folder / "20240117.bin";
  swept.Command("log clear");
  TEEPROMFrm form(*swept.scanner, swept.device);
  ASSERT_TRUE(form.SaveBackup(file));
  int reads = 0;
  for (const std::string& line : swept.Logged("read memory ")) reads += line.find(" 4096") != std::string::npos;
  EXPECT_EQ(reads, 248);
  std::vector<std::uint8_t> backup = FileBytes(file);
  ASSERT_EQ(backup.size(), size);

  // Descrambled with the analyzer's serial: the memory itself.
  std::vector<std::uint8_t> memory(size);
  for (std::uint32_t at = 0; at < size; at += 4096)
    ASSERT_EQ(swept.scanner->Memory().ReadMemoryBlock(at, std::span(memory).subspan(at, 4096)), 4096) << at;
  EXPECT_NE(backup, memory);
  std::uint32_t state = BackupScramblerSeed("20240117");
  ScrambleBackupBytes(state, backup);
  EXPECT_TRUE(backup == memory);
  // Another serial scrambles the same memory differently.
  std::vector<std::uint8_t> a(memory.begin(), memory.begin() + 4096), b = a;
  std::uint32_t sa = BackupScramblerSeed("20240117"), sb = BackupScramblerSeed("20240118");
  ScrambleBackupBytes(sa, a);
  ScrambleBackupBytes(sb, b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EepromToolOnModule, AFailedReadKeepsTheOldFileWhole) {
  const auto file = folder / "old.bin";
  writeFile(file, "old backup");
  ASSERT_TRUE(swept.Command("memory fault read-fail 100"));
  TEEPROMFrm form(*swept.scanner, swept.device);
  EXPECT_FALSE(form.SaveBackup(file));
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Error reading EEPROM: the backup was not saved"});
  const std::vector<std::uint8_t> kept = FileBytes(file);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old backup");
  // A file that cannot be made says so.
  EXPECT_FALSE(form.SaveBackup(folder / "missing" / "x.bin"));
  EXPECT_EQ(boxes.shown.size(), 2u);
}

std::vector<std::uint8_t> ModuleMemory(SweptChannels& swept, std::uint32_t size) {
  std::vector<std::uint8_t> memory(size);
  for (std::uint32_t at = 0; at < size; at += 4096)
    EXPECT_EQ(swept.scanner->Memory().ReadMemoryBlock(at, std::span(memory).subspan(at, 4096)), 4096) << at;
  return memory;
}

void Spoil(SweptChannels& swept, std::uint32_t address, std::size_t length) {
  swept.scanner->Memory().WriteMemoryBlock(address, std::vector<std::uint8_t>(length, 0x5A));
}

TEST_F(EepromToolOnModule, ARestoreGivesTheBackedUpImageBackButTheIdentification) {
  const std::uint32_t size = kSize;
  const auto file = SavedBackup();
  const std::vector<std::uint8_t> original = ModuleMemory(swept, size);
  Spoil(swept, 0, 8192);
  Spoil(swept, size - 4096 - 64, 4096);
  Spoil(swept, size - 64, 64);  // the identification record itself is never restored
  std::vector<std::uint8_t> expected = original;
  std::fill(expected.end() - 64, expected.end(), 0x5A);

  swept.Command("log clear");
  CountResumes();
  TEEPROM_Backup backup;
  ASSERT_TRUE(backup.Restore(*swept.scanner, file, size));
  EXPECT_EQ(backup.Label1(), "Restoring Factory Calibration Data");
  const std::vector<std::string> writes = swept.Logged("write memory ");
  ASSERT_EQ(writes.size(), 248u);
  EXPECT_NE(writes.back().find(" 4032"), std::string::npos) << writes.back();
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(ModuleMemory(swept, size) == expected);
}

TEST_F(EepromToolOnModule, ARestoreRefusesFilesNotOfThisAnalyzerBeforeAnyWrite) {
  const std::uint32_t size = kSize;
  const std::vector<std::uint8_t> image = FileBytes(SavedBackup());
  // The same memory scrambled for another serial.
  std::vector<std::uint8_t> plain = image, other = image;
  std::uint32_t mine = BackupScramblerSeed("20240117"), theirs = BackupScramblerSeed("20240118");
  ScrambleBackupBytes(mine, plain);
  other = plain;
  ScrambleBackupBytes(theirs, other);
  // This analyzer's scrambling of a record naming another serial.
  std::vector<std::uint8_t> renamed = plain;
  renamed[size - 64 + 8] ^= 1;
  std::uint32_t again = BackupScramblerSeed("20240117");
  ScrambleBackupBytes(again, renamed);
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases{
      {"empty", {}},
      {"one byte short", {image.begin(), image.end() - 1}},
      {"one byte long", [&] { auto v = image; v.push_back(0); return v; }()},
      {"2 MB", std::vector<std::uint8_t>(2u << 20, 0)},
      {"another serial", other},
      {"a record naming another serial", renamed},
  };
  Spoil(swept, 0, 4096);
  const std::vector<std::uint8_t> before = ModuleMemory(swept, size);
  for (const auto& [name, bytes] : cases) {
    const auto file = folder / "bad.bin";
    writeFile(file, std::string(bytes.begin(), bytes.end()));
    swept.Command("log clear");
    TEEPROM_Backup backup;
    EXPECT_FALSE(backup.Restore(*swept.scanner, file, size)) << name;
    EXPECT_TRUE(swept.Logged("write memory ").empty()) << name;
  }
  TEEPROM_Backup backup;
  EXPECT_FALSE(backup.Restore(*swept.scanner, folder / "missing.bin", size));
  EXPECT_TRUE(ModuleMemory(swept, size) == before);
}

TEST_F(EepromToolOnModule, ARestoreStopsAtAPieceThatDoesNotReadBackAlike) {
  const auto file = SavedBackup();
  swept.Command("log clear");
  ASSERT_TRUE(swept.Command("memory fault bad-readback 3"));  // the third piece's read-back
  CountResumes();
  TEEPROM_Backup backup;
  EXPECT_FALSE(backup.Restore(*swept.scanner, file, kSize));
  EXPECT_EQ(swept.Logged("write memory ").size(), 3u);
  EXPECT_EQ(resumed, 1);
}

TEST_F(EepromToolOnModule, ExtenderSerialsOnlyForDetectedExtenders) {
  TEEPROMFrm none(*swept.scanner, swept.device);
  none.ReadExtenderSerials();
  for (int port = 0; port < TEEPROMFrm::kExtenderPorts; ++port) EXPECT_FALSE(none.ExtenderEnabled(port)) << port;
  none.WriteExtenderSerial(0, "1234");  // disabled: nothing written

  // An extender at port 1 (the start-up's block word as the module would report it).
  TScannerTestAccess::Status(*swept.scanner).SetExtenderBlock({true, false});
  TEEPROMFrm form(*swept.scanner, swept.device);
  form.ReadExtenderSerials();
  EXPECT_TRUE(form.ExtenderEnabled(0));
  EXPECT_FALSE(form.ExtenderEnabled(1));
  EXPECT_EQ(form.ExtenderSerial(0), "EX310001");
  form.WriteExtenderSerial(0, "1234");
  EXPECT_EQ(form.ExtenderSerial(0), "00001234");
}

}  // namespace
}  // namespace orbel::test
