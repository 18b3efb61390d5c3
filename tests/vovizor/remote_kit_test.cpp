// The remote measurement's kit from a registered module's image file: the facing module port's
// standards at the analyzer port, selected, described "ThermoComp: OFF", the range checked
// against the registered type; damaged, truncated and missing images refused before the slot
// is touched, an unreadable block after it, and never a byte read beyond the file.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"
#include "support/vovizor/module_image.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/block_codec.h"
#include "vovizor/remote/remote_kit.h"
#include "vovizor/remote/remote_registration.h"

namespace orbel::test {
namespace remote_kit_test {

constexpr int kPoints = 3;

Complex BlockValue(int block, int point) { return {0.05 * block - 0.4, 0.01 * point + 0.02}; }

// The factory characterization of the type from 1 to 3 GHz, every block of its layout.
ModuleImage ImageOf(int type, double stop = 3e9) {
  ModuleImage image(type, "12345678");
  std::vector<std::vector<Complex>> blocks(HasStandardKind(type, kKindOpen2) ? 18 : 14);
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (int i = 0; i < kPoints; ++i) blocks[b].push_back(BlockValue(static_cast<int>(b), i));
  image.PutCharacterization(0, LinearHeader(kPoints, 1e9, stop, 25), blocks);
  return image;
}

void SaveBytes(const std::string& name, const std::vector<std::uint8_t>& bytes, std::size_t size) {
  std::ofstream out(RemoteImagePath(name, true), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(std::min(size, bytes.size())));
}

class RemoteKit : public ::testing::Test {
protected:
  RemoteKitRequest Request(int type = kRemoteModuleTypeForTests, int modulePort = 0, int analyzerPort = 0) const {
    return {.type = type, .name = "12345678", .temperature = 23.46, .firstFrequency = 1e9, .lastFrequency = 3e9,
            .modulePort = modulePort, .analyzerPort = analyzerPort};
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    const TCalKit& kit = kits.GetKit(kTemporaryKitSlot);
    for (int i = 0; i < kit.StdCount(); ++i) labels.push_back(kit.GetStd(i).Label);
    return labels;
  }
  static constexpr int kRemoteModuleTypeForTests = 10;
  TCalKitsDM kits;
};

TEST_F(RemoteKit, TheFacingPortsStandardsFromTheImage) {
  struct Case {
    int type, modulePort, analyzerPort;
    std::vector<std::string> labels;
    std::vector<int> blocks;  // of each standard, in order
  };
  for (const Case& c : {Case{10, 0, 0, {"Short A", "Open A", "Load A"}, {0, 2, 4}},
                        Case{10, 1, 1, {"Short B", "Open B", "Load B"}, {1, 3, 5}},
                        Case{3, 0, 1, {"Short A", "Open A", "Load A", "Open2 A"}, {0, 2, 4, 16}},
                        Case{1, 1, 0, {"Short B", "Open B", "Load B", "Load2 B", "Open2 B"}, {1, 3, 5, 15, 17}}}) {
    SCOPED_TRACE(c.type * 10 + c.modulePort);
    ImageOf(c.type).Save(RemoteImagePath("12345678", true));
    kits.SetSelectedKit(2);
    ASSERT_EQ(PrepareRemoteKit(kits, Request(c.type, c.modulePort, c.analyzerPort)), nullptr);
    EXPECT_EQ(kits.SelectedKitIndex, kTemporaryKitSlot);
    EXPECT_EQ(Labels(), c.labels);
    const TCalKit& kit = kits.GetKit(kTemporaryKitSlot);
    EXPECT_EQ(kit.Label, ModuleTypeName(c.type));
    for (std::size_t s = 0; s < c.blocks.size(); ++s)
      for (int i = 0; i < kPoints; ++i) {
        const Complex v = kit.GetStd(static_cast<int>(s)).GetS11(i), want = BlockValue(c.blocks[s], i);
        EXPECT_NEAR(v.re, want.re, 1e-6);
        EXPECT_NEAR(v.im, want.im, 1e-6);
      }
    EXPECT_EQ(kit.GetShortStd(c.analyzerPort, 0), 0);
    EXPECT_EQ(kit.GetOpenStd(c.analyzerPort, 0), 1);
    EXPECT_EQ(kit.GetLoadStd(c.analyzerPort, 0), 2);
    EXPECT_EQ(kit.GetShortStd(1 - c.analyzerPort, 0), -1);
    EXPECT_NE(kit.Description.find("VoviZor Module 1 GHz-3 GHz (ZEL), SN: 12345678, Char: Factory, 23.5"),
              std::string::npos)
        << kit.Description;
    EXPECT_TRUE(kit.Description.ends_with(", ThermoComp: OFF")) << kit.Description;
    kits.RestoreSelectedKit();
    EXPECT_EQ(kits.SelectedKitIndex, 2);
  }
}

TEST_F(RemoteKit, DamagedImagesAndRangesAreRefused) {
  const ModuleImage good = ImageOf(10);
  const std::size_t header = CharacterizationAddress(10, 0);
  const std::size_t firstBlock = header + kHeaderRecordSize;
  std::vector<std::uint8_t> badIdentity = good.bytes();
  badIdentity[70] ^= 0xFF;
  std::vector<std::uint8_t> badHeader = good.bytes();
  badHeader[header + 10] ^= 0xFF;
  std::vector<std::uint8_t> badBlock = good.bytes();
  badBlock[firstBlock + 4 * (6 * kPoints + 8) + 2] ^= 0xFF;  // the Load's block
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t size;  // the file cut there
    RemoteKitRequest request;
    const ErrorKind* error;
    bool slotTouched;
  };
  RemoteKitRequest beyond = Request();
  beyond.lastFrequency = 3.1e9;
  RemoteKitRequest below = Request();
  below.firstFrequency = 0.9e9;
  RemoteKitRequest unknownType = Request(99);
  RemoteKitRequest cutTo65 = Request(11);  // the factory characterization of type 11 ends at 6.5 GHz
  cutTo65.lastFrequency = 7e9;
  const ModuleImage wide = ImageOf(11, 9e9);
  const std::size_t all = good.bytes().size();
  for (const Case& c : {
           Case{"identity CRC", badIdentity, all, Request(), &AkmError, false},
           Case{"header CRC", badHeader, all, Request(), &AkmError, false},
           Case{"cut in the identity", good.bytes(), 60, Request(), &AkmError, false},
           Case{"cut in the header", good.bytes(), header + 100, Request(), &AkmError, false},
           Case{"empty", good.bytes(), 0, Request(), &AkmError, false},
           Case{"no factory area", good.bytes(), all, unknownType, &AkmError, false},
           Case{"above the stop", good.bytes(), all, beyond, &RemoteFrequencyRangeExceeds, false},
           Case{"below the start", good.bytes(), all, below, &RemoteFrequencyRangeExceeds, false},
           Case{"registered type's stop", wide.bytes(), all, cutTo65, &RemoteFrequencyRangeExceeds, false},
           Case{"block CRC", badBlock, all, Request(), &AcmError, true},
           Case{"cut in the blocks", good.bytes(), firstBlock + 2 * (6 * kPoints + 8) + 5, Request(), &AcmError, true},
       }) {
    SCOPED_TRACE(c.name);
    SaveBytes("12345678", c.bytes, c.size);
    kits.SetSelectedKit(4);
    const std::string before = kits.GetKit(kTemporaryKitSlot).Description;
    EXPECT_EQ(PrepareRemoteKit(kits, c.request), c.error);
    EXPECT_EQ(kits.SelectedKitIndex, 4);
    if (!c.slotTouched) EXPECT_EQ(kits.GetKit(kTemporaryKitSlot).Description, before);
    kits.RestoreSelectedKit();
  }
  std::filesystem::remove(RemoteImagePath("12345678", false));
  EXPECT_EQ(PrepareRemoteKit(kits, Request()), &AkmError);
}

}  // namespace remote_kit_test
}  // namespace orbel::test
