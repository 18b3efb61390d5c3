// Managing characterizations on the emulated module: exchange, copy, delete and re-date, in one
// table over images whose every characterization holds its own values; refusals come before
// any write, and a failed write leaves the destination missing, never mixed.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/vovizor/front_end_fixture.h"
#include "support/vovizor/module_image.h"
#include "vovizor/front_end/characterization_manager.h"
#include "vovizor/modules/module_types.h"

namespace orbel::test {
namespace {

// Runs the manage operations on a module plugged from a generated image and reads the result back
// from its memory. Plug writes values that carry the number of their characterization, and Tag
// recovers that number, so a block that came from elsewhere or is missing shows up. The hook sees
// the module's requests and either counts the writes or makes one of them fail, while boxes
// collects the messages shown.
constexpr const char* kReadError = "   VoviZor Read Error   ";
constexpr const char* kNoFit = "The characterization does not fit into the destination";

class ManageCharacterizations : public FrontEndFixture, public ::testing::Test {
protected:
  // Characterization n with points[n] points (0: none), each block's values tagged by n.
  void Plug(int type, const std::vector<int>& points) {
    ModuleImage image(type, "MC000001");
    for (int n = 0; n < static_cast<int>(points.size()); ++n) {
      // An entry of 0 writes nothing, so this characterization is missing from the module and
      // later reads of it fail.
      if (points[static_cast<std::size_t>(n)] == 0) continue;
      const int count = points[static_cast<std::size_t>(n)];
      std::vector<std::vector<Complex>> blocks(static_cast<std::size_t>(CharacterizationBlockCount(type)));
      // The real part holds the origin and the block, the imaginary part the point:
      // characterization 2, block 3 gives 0.2 + 0.003 = 0.203.
      for (std::size_t k = 0; k < blocks.size(); ++k)
        for (int i = 0; i < count; ++i) blocks[k].push_back({0.1 * n + 0.001 * static_cast<double>(k), 0.0001 * i});
      // The temperature also depends on n: 22 for characterization 2. It shows whether a header
      // travelled with its blocks.
      image.PutCharacterization(n, LinearHeader(count, 1e6, 1e9, 20.0 + n), blocks);
    }
    const std::string path = (dir.path() / "image.bin").string();
    ASSERT_TRUE(image.Save(path));
    // The id is built from the type, m1 or m16; the tests use it in their later fault and unplug
    // commands.
    ASSERT_TRUE(emu.plug("m" + std::to_string(type), type, "MC000001", "image=" + path));
    modules->RefreshModules();
    ASSERT_TRUE(ecal->IsModulePresent());
  }
  // The tag (n of the values' origin) of characterization n's block k; nullopt when it does
  // not read.
  std::optional<int> Tag(int n, int block) {
    const ModuleRecords at{*modules, ecal->SelectedModule()};
    CharacterizationHeader h;
    if (!LoadCharacterizationHeader(at, n, h)) return std::nullopt;
    std::vector<double> f;
    CharacterizationFrequencies(h, f);
    std::vector<Complex> values;
    if (ReadCharacterizationBlock(at, n, block, false, 0, 0, values, f) == kReadFailed) return std::nullopt;
    // Reverses the formula in Plug: 0.203 read from block 3 gives (0.203 - 0.003) * 10 = 2.
    // Rounding removes small errors of the stored number.
    return static_cast<int>(std::lround((values.at(0).re - 0.001 * block) * 10));
  }
  std::optional<double> Temperature(int n) {
    CharacterizationHeader h;
    if (!LoadCharacterizationHeader(ModuleRecords{*modules, ecal->SelectedModule()}, n, h)) return std::nullopt;
    return h.temperature;
  }
  // Works on a copy of the form. Tests that look at the progress fields afterwards call
  // RunManageOperation with a form of their own.
  bool Run(ManageCharacterizationForm form) { return ecal->RunManageOperation(form); }
  // Counts the requests numbered 3 while the operation runs. The hook refers to the local counter,
  // so it is removed before returning.
  int WritesDuring(ManageCharacterizationForm form, bool expected) {
    int writes = 0;
    hook = [&](const ModuleRequest& r) { writes += r.request == 3 ? 1 : 0; };
    EXPECT_EQ(ecal->RunManageOperation(form), expected);
    hook = nullptr;
    return writes;
  }
  TempDir dir;
  RecordingBoxes boxes;
};

// Puts a and b into the fields of all pages at once; page decides which of them are used. The
// default -1 for b is the empty item.
ManageCharacterizationForm Page(ManagePage page, int a, int b = -1) {
  ManageCharacterizationForm f;
  f.page = page;
  f.exchangeFirst = f.copyFrom = f.deleted = f.corrected = a;
  f.exchangeSecond = f.copyTo = b;
  return f;
}

TEST_F(ManageCharacterizations, CopyingFactoryThenExchangingMovesEveryBlockWithItsHeader) {
  struct Case {
    int type;
  };
  for (const Case c : {Case{1}, Case{16}}) {
    SCOPED_TRACE(c.type);
    Plug(c.type, {11, 0, 7});
    // The tests look at the first and the last block, so a transfer that stops early is noticed.
    const int last = CharacterizationBlockCount(c.type) - 1;
    ASSERT_GT(last, 0);
    ASSERT_TRUE(Run(Page(ManagePage::Copy, 0, 1)));
    EXPECT_EQ(Tag(1, 0), 0);
    EXPECT_EQ(Tag(1, last), 0);
    ManageCharacterizationForm exchange = Page(ManagePage::Exchange, 1, 2);
    ASSERT_TRUE(ecal->RunManageOperation(exchange));
    EXPECT_EQ(exchange.progressPosition, exchange.progressMaximum);
    // An exchange counts twice the steps of a copy: with 10 blocks 44 against 22.
    EXPECT_EQ(exchange.progressMaximum, CharacterizationBlockCount(c.type) * 4 + 4);
    // The factory data in User2, the former User2 in User1, each header with its own blocks.
    EXPECT_EQ(Tag(2, last), 0);
    EXPECT_EQ(ecal->GetCharacterizationPoints(2), 11);
    EXPECT_EQ(Tag(1, last), 2);
    EXPECT_EQ(ecal->GetCharacterizationPoints(1), 7);
    EXPECT_EQ(Temperature(1), 22.0);
    EXPECT_TRUE(boxes.shown.empty());
    // The next pass plugs another type with the same serial number, so this module has to go
    // first.
    ASSERT_TRUE(emu.command("unplug m" + std::to_string(c.type)));
    modules->RefreshModules();
  }
}

TEST_F(ManageCharacterizations, RefusalsComeBeforeAnyWriteAndKeepTheMemory) {
  // Characterization 0 is filled to the factory limit, which the next line requires to be above
  // the user limit. That makes it too large for any user place, while 2 stays missing.
  Plug(1, {FactoryMaxPoints(1), 5, 0, 9});
  ASSERT_GT(FactoryMaxPoints(1), UserMaxPoints(1));
  struct Case {
    const char* name;
    ManageCharacterizationForm form;
    const char* box;
  };
  const Case cases[] = {
      {"a factory too large for User2", Page(ManagePage::Copy, 0, 2), kNoFit},
      {"an exchange that does not fit", Page(ManagePage::Exchange, 0, 1), kNoFit},
      {"onto itself", Page(ManagePage::Copy, 1, 1), "Choose two different characterizations"},
      {"the empty item", Page(ManagePage::Copy, 1, -1), kReadError},
      {"User4", Page(ManagePage::Delete, 4), kReadError},
      {"an exchange with an empty characterization", Page(ManagePage::Exchange, 1, 2), kReadError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    // Zero writes proves that the check came first; unchanged values alone could also result from
    // writing and restoring.
    EXPECT_EQ(WritesDuring(c.form, false), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Compared as a whole, including the spaces around the read error text.
    EXPECT_EQ(boxes.shown[0].text, c.box);
    EXPECT_EQ(boxes.shown[0].caption, "Manage Characterization");
    // The neighbours must still read as themselves, and characterization 2 must still be missing.
    EXPECT_EQ(Tag(1, 3), 1);
    EXPECT_EQ(Tag(3, 3), 3);
    EXPECT_EQ(Tag(2, 0), std::nullopt);
  }
}

TEST_F(ManageCharacterizations, DeleteAndReDateChangeOnlyTheChosenHeader) {
  Plug(1, {11, 5, 0, 9});
  ASSERT_TRUE(Run(Page(ManagePage::Delete, 3)));
  EXPECT_EQ(ecal->GetCharacterizationPoints(3), 0);
  EXPECT_EQ(Tag(1, 0), 1);
  ManageCharacterizationForm redate = Page(ManagePage::CorrectTemperature, 1);
  // Surrounding spaces are accepted; the value read back must be 31.5.
  redate.temperature = " 31.5 ";
  ASSERT_TRUE(ecal->RunManageOperation(redate));
  EXPECT_EQ(Temperature(1), 31.5);
  EXPECT_EQ(Tag(1, 17), 1);
  EXPECT_EQ(redate.progressPosition, 2);
  // Beyond plain text, this covers a number with a trailing letter, which must not pass as 12, one
  // beyond the range of a double, and values that are not finite.
  for (const char* text : {"", "abc", "12x", "nan", "1e999", "inf"}) {
    SCOPED_TRACE(text);
    boxes.shown.clear();
    redate.temperature = text;
    EXPECT_EQ(WritesDuring(redate, false), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Invalid temperature value");
    EXPECT_EQ(Temperature(1), 31.5);
  }
  // Re-dating a missing characterization is a read error.
  boxes.shown.clear();
  // Characterization 3 was deleted at the start of this test.
  EXPECT_FALSE(Run(Page(ManagePage::CorrectTemperature, 3)));
  EXPECT_EQ(boxes.shown.at(0).text, kReadError);
}

TEST_F(ManageCharacterizations, ACopyFailingHalfwayLeavesTheDestinationMissing) {
  Plug(1, {11, 0, 7});
  int writes = 0;
  hook = [&](const ModuleRequest& r) {
    // The sixth write falls inside the transfer, when some blocks are already replaced and others
    // are not.
    if (r.request == 3 && ++writes == 6) emu.command("fault m1 refuse 1");
  };
  EXPECT_FALSE(Run(Page(ManagePage::Copy, 0, 2)));
  hook = nullptr;
  // The old 7 points must not come back either, because their header would now describe partly
  // overwritten blocks.
  EXPECT_EQ(ecal->GetCharacterizationPoints(2), 0);
  EXPECT_EQ(Tag(2, 0), std::nullopt);
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(ManageCharacterizations, TheFormChoosesThePageAndIsHiddenAfter) {
  Plug(1, {11});
  // Takes the user's place: it sees the form as opened, picks a page and confirms by returning
  // true.
  forms.manage = [](ManageCharacterizationForm& f) {
    EXPECT_EQ(f.copyTo, 1);  // the form opens with Factory to User1
    f.page = ManagePage::Copy;
    return true;
  };
  ecal->ManageCharacterizations();
  EXPECT_TRUE(forms.manageHidden);
  EXPECT_EQ(forms.manageMaximum, CharacterizationBlockCount(1) * 2 + 2);
  EXPECT_EQ(forms.managePosition, forms.manageMaximum);
  EXPECT_EQ(Tag(1, 17), 0);
  // Closed: nothing happens.
  forms.manage = nullptr;
  // The first run set this flag, so it is cleared here; if it stays false, the closed form led to
  // no operation.
  forms.manageHidden = false;
  ecal->ManageCharacterizations();
  EXPECT_FALSE(forms.manageHidden);
}

}  // namespace
}  // namespace orbel::test
