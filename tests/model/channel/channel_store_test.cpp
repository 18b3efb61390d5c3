// The channel registers: which register a store or recall reaches, what it keeps, when the
// change event fires, and a channel's whole state through a register into another channel.
#include "model/channel/channel_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/channel_fixture.h"
#include "foundation/settings/fast_ini.h"
#include "support/quiet_window.h"

namespace orbel {
namespace channel_store_test {

// Writes one key of its own (named after its value, so that a leftover shows) and records
// what a load reads.
class StubView final : public test::QuietChannelWindow {
public:
  // Value 0 is the default for targets that only load; the stored states use 1 and 2, so they
  // can't be confused with it.
  explicit StubView(int v = 0) : value(v) {}
  void Save(TFastIni& store, const std::string& section, int saveType) const override {
    store.WriteInteger(section, "Value", value);
    store.WriteInteger(section, "Only" + std::to_string(value), saveType);
  }
  void Load(const TFastIni& store, const std::string& section, int saveType) override {
    // The fallback of -1 makes a missing key visible, as no view here stores that value.
    loaded = {store.ReadInteger(section, "Value", -1), saveType};
  }
  int value;
  std::optional<std::pair<int, int>> loaded;  // value, save type
};

// Each case runs on its own store and target, so the expected registers and counts start from
// empty and zero.
struct RegisterCase {
  const char* what;
  std::function<void(TChannelStore&, StubView& target)> run;
  std::vector<int> filled;                          // registers that hold a state afterwards
  int changes;                                      // OnChange calls
  std::optional<std::pair<int, int>> recalled;      // what the target loaded
};

TEST(ChannelStore, RegistersFollowTheirIndexNameAndSaveType) {
  const StubView one(1), two(2);
  // Out-of-range indices are clamped to the four registers: 7 becomes 3 and -1 becomes 0. Names
  // ignore case, and one outside A to D is ignored, not clamped. Only stores and ClearAll raise
  // the change event, so two stores and a recall give 2 changes, and two stores and a clear give
  // 3.
  const std::vector<RegisterCase> cases = {
      {"index 7 is D", [&](auto& s, auto&) { s.Store(7, one, 0); }, {3}, 1, {}},
      {"index -1 is A", [&](auto& s, auto&) { s.Store(-1, one, 0); }, {0}, 1, {}},
      {"a second store replaces the first",
       [&](auto& s, auto& t) { s.Store(1, one, 2); s.Store(1, two, 0); s.Recall(1, t); }, {1}, 2,
       std::pair{2, 0}},
      {"the stored save type wins", [&](auto& s, auto& t) { s.Store(2, one, 3); s.Recall(2, t); }, {2}, 1,
       std::pair{1, 3}},
      {"b recalls B", [&](auto& s, auto& t) { s.StoreByName("B", two, 4); s.RecallByName("b", t); }, {1}, 1,
       std::pair{2, 4}},
      {"E does nothing", [&](auto& s, auto& t) { s.Store(0, one, 0); s.StoreByName("E", two, 0); s.RecallByName("E", t); },
       {0}, 1, {}},
      {"an empty name does nothing", [&](auto& s, auto&) { s.StoreByName("", one, 0); }, {}, 0, {}},
      {"an empty register recalls nothing", [&](auto& s, auto& t) { s.Store(0, one, 0); s.Recall(1, t); }, {0}, 1, {}},
      {"ClearAll empties every register", [&](auto& s, auto&) { s.Store(0, one, 0); s.Store(3, two, 0); s.ClearAll(); },
       {}, 3, {}},
      {"ClearAll of empty registers still reports", [&](auto& s, auto&) { s.ClearAll(); }, {}, 1, {}},
  };
  for (const RegisterCase& c : cases) {
    SCOPED_TRACE(c.what);
    TChannelStore store;
    int changes = 0;
    store.OnChange = [&](TChannelStore& s) {
      EXPECT_EQ(&s, &store);
      ++changes;
    };
    // Its loaded value starts empty, so a case that expects no recall also proves that Load wasn't
    // called.
    StubView target;
    c.run(store, target);
    // Every register is checked, not just the expected ones, so a store that reaches a second
    // register fails too.
    for (int i = 0; i < kChannelRegisterCount; ++i)
      EXPECT_EQ(store.IsFilled(i), std::find(c.filled.begin(), c.filled.end(), i) != c.filled.end()) << i;
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(target.loaded, c.recalled);
  }
}

TEST(ChannelStore, ARegisterKeepsOnlyItsLastStateAndItsSaveType) {
  TChannelStore store;
  store.Store(1, StubView(1), 2);
  store.Store(1, StubView(2), 0);
  std::vector<std::string> lines;
  store.Register(1)->ReadSectionValues("Channel", lines);
  // The first state wrote Only1=2. It would still be listed here if the second store merely
  // overwrote keys instead of emptying the register. The save type comes first and is the later
  // store's 0.
  EXPECT_EQ(lines, (std::vector<std::string>{"SaveType=0", "Value=2", "Only2=0"}));
}

TEST(ChannelStore, AChannelRecalledIntoAnotherSavesTheSameText) {
  test::ChannelFixture a;
  test::SetUpFullChannel(*a.channel);
  TChannelStore store;
  store.Store(2, a.window, kSaveCalState);

  test::ChannelFixture b;
  // The lower-case c reaches the register stored as index 2.
  store.RecallByName("c", b.window);
  TFastIni wantStore, gotStore;
  // Both channels are saved under one section name and with one save type, so a difference in the
  // text can only come from their state.
  a.window.Save(wantStore, "X", kSaveCalState);
  b.window.Save(gotStore, "X", kSaveCalState);
  std::vector<std::string> want, got;
  wantStore.ReadSectionValues("X", want);
  gotStore.ReadSectionValues("X", got);
  // Two empty lists would compare equal, so this makes sure there is something to compare.
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(got, want);
}

}  // namespace channel_store_test
}  // namespace orbel
