// The in-line configuration editor's frame on the configuration of two emulated in-line
// modules, headless: which cells take a click, when the menus open, and what their choices do
// to the rows, which follow every change of the configuration.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/editors/icm_config_edit.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/icm_config.h"

namespace orbel::test {
namespace {

// Runs a table of click, key and menu cases against one editor frame and checks the grid's cells
// and the configuration behind it. Input goes to the frame, a menu choice changes the
// configuration, and the configuration's OnChange has the frame redraw its rows, so cells can be
// read straight after a change. Plugging and unplugging reach the rows by the same path once the
// modules are rescanned. The cases share the fixture, and the loop at the end resets modules,
// assignments, menu and last clicked cell before each one.
class IcmConfigEditor : public FrontEndFixture, public ::testing::Test {
public:
  IcmConfigEditor() {
    icm = std::make_unique<TInLineModuleConfig>(*modules, *ecal, &context);
    edit = std::make_unique<TIcmConfigEdit>(*icm);
    icm->OnChange = [this] { edit->UpdateGrid(); };
  }
  ~IcmConfigEditor() override {
    // The callback uses edit, so it is detached before the frame goes; the frame refers to *icm
    // and therefore goes before it.
    icm->OnChange = nullptr;
    edit.reset();
    icm.reset();
  }
  void Plug(const std::string& id, const std::string& serial) {
    ASSERT_TRUE(emu.plug(id, 16, serial));
    modules->RefreshModules();
  }
  // Empty when no menu is open; a separator appears as "-".
  std::vector<std::string> MenuCaptions() const {
    std::vector<std::string> captions;
    if (edit->Menu())
      for (const TFrameMenuItem& item : edit->Menu()->items) captions.push_back(item.caption);
    return captions;
  }
  // The item with that caption chosen from the open menu.
  void Choose(const std::string& caption) {
    ASSERT_TRUE(edit->Menu());
    const auto& items = edit->Menu()->items;
    // The index passed on is the position in the whole menu, separators included. The return on a
    // match is what skips the FAIL below.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].caption == caption) return edit->ChooseMenuItem(static_cast<int>(i));
    FAIL() << "no item " << caption;
  }
  // Row 1 belongs to port index 0 and row 2 to port index 1. Column 1 holds the serial number, 2
  // the model and 3 the characterization.
  std::string CellAt(int col, int row) const { return edit->Grid().Cell(col, row); }

  std::unique_ptr<TInLineModuleConfig> icm;
  std::unique_ptr<TIcmConfigEdit> edit;
};

TEST_F(IcmConfigEditor, CasesOfTheFrame) {
  struct Case {
    const char* name;
    std::function<void(IcmConfigEditor&)> run;
  };
  const std::vector<Case> cases = {
      {"a click on port 2's Model cell selects row 2, keeps the column, opens nothing",
       [](IcmConfigEditor& t) {
         const int col = t.edit->Grid().Col();
         t.edit->ClickCell(2, 2);
         EXPECT_EQ(t.edit->Grid().Row(), 2);
         EXPECT_EQ(t.edit->Grid().Col(), col);
         EXPECT_FALSE(t.edit->Menu());
         t.edit->DblClick();  // the platform's double click after it is suppressed once
         EXPECT_FALSE(t.edit->Menu());
       }},
      {"two single clicks on a Number cell open the module menu on the second; Enter at once",
       [](IcmConfigEditor& t) {
         t.edit->ClickCell(1, 2);
         EXPECT_FALSE(t.edit->Menu());
         t.edit->ClickCell(1, 2);
         EXPECT_TRUE(t.edit->Menu());
         t.edit->CloseMenu();
         t.edit->ClickCell(3, 1);
         t.edit->KeyPress(U'\r');
         EXPECT_EQ(t.MenuCaptions(), (std::vector<std::string>{"Factory", "User1", "User2", "User3"}));
       }},
      {"no module: the menu holds the separator and None; None unassigns",
       [](IcmConfigEditor& t) {
         // This serial is never plugged in, so the menu has no serial to offer although the port
         // is assigned.
         t.icm->AssignModule(0, "GONE0001");
         t.edit->KeyPress(U'\r');
         EXPECT_EQ(t.MenuCaptions(), (std::vector<std::string>{"-", "None"}));
         t.Choose("None");
         EXPECT_FALSE(t.icm->GetPortConfig(0).assigned);
       }},
      {"port 1's module chosen for port 2 moves: port 1's row empties",
       [](IcmConfigEditor& t) {
         t.Plug("a", "ICMA0001");
         t.Plug("b", "ICMB0002");
         t.icm->AssignModule(0, "ICMA0001");
         EXPECT_EQ(t.CellAt(1, 1), "ICMA0001");
         EXPECT_EQ(t.CellAt(2, 1), "ICM2316.1");
         EXPECT_EQ(t.CellAt(4, 1), "OFF");
         t.edit->ClickCell(1, 2);
         t.edit->ClickCell(1, 2);
         // Serials come in the order they were plugged, and the one already assigned to port 1 is
         // still offered for port 2.
         EXPECT_EQ(t.MenuCaptions(), (std::vector<std::string>{"ICMA0001", "ICMB0002", "-", "None"}));
         t.Choose("ICMA0001");
         EXPECT_EQ(t.CellAt(1, 2), "ICMA0001");
         for (int col = 1; col <= 5; ++col) EXPECT_EQ(t.CellAt(col, 1), "") << col;
       }},
      {"User3 with the same characterization shows in both rows",
       [](IcmConfigEditor& t) {
         t.Plug("a", "ICMA0001");
         t.Plug("b", "ICMB0002");
         t.icm->AssignModule(0, "ICMA0001");
         t.icm->AssignModule(1, "ICMB0002");
         // No case sets the same-characterization switch, so this one relies on it being on from
         // the start.
         t.edit->ClickCell(3, 1);
         t.edit->ClickCell(3, 1);
         t.Choose("User3");
         EXPECT_EQ(t.CellAt(3, 1), "User3");
         EXPECT_EQ(t.CellAt(3, 2), "User3");
       }},
      {"an unplugged module's row empties and fills again when it is back",
       [](IcmConfigEditor& t) {
         t.Plug("c", "ICMC0003");
         t.icm->AssignModule(1, "ICMC0003");
         ASSERT_TRUE(t.emu.command("unplug c"));
         t.modules->RefreshModules();
         // Only the row empties. The assignment stays, which is why plugging the module in again
         // fills the row without another AssignModule.
         EXPECT_EQ(t.CellAt(1, 2), "");
         t.Plug("c", "ICMC0003");
         EXPECT_EQ(t.CellAt(1, 2), "ICMC0003");
         // No earlier case used this serial, so the User3 chosen above for the other two cannot
         // come back here.
         EXPECT_EQ(t.CellAt(3, 2), "Factory");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list has to cover each id that a case plugs in, or the module would stay for the next
    // case. The result is ignored because an id may not be plugged.
    for (const char* id : {"a", "b", "c"}) emu.command(std::string("unplug ") + id);
    modules->RefreshModules();
    icm->AssignModule(0, "");
    icm->AssignModule(1, "");
    edit->CloseMenu();
    // If the last case ended on cell (3, 1), clicking only that cell would count as a second
    // click; going through (1, 1) first breaks the pair.
    edit->ClickCell(1, 1);
    edit->ClickCell(3, 1);  // another cell last clicked: the next click on a cell is a first one
    edit->CloseMenu();
    c.run(*this);
  }
}

}  // namespace
}  // namespace orbel::test
