// The EEPROM tool on the emulated module: the stored model entry and serial, the scrambled
// backup of the whole memory (its own inverse, seeded by the serial, replaced only when the
// whole memory was read), the extender serials, and the controls that never act.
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
  SweptChannels swept{SweepBackend::EmulatedModule};
  RecordedBoxTexts boxes;
  TempDir folder;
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
