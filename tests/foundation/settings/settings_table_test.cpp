// The settings table: a key's default is its member's initialiser unless the table gives one;
// keys equal to their default are left out of the store, and a load gives every missing key
// its default. Coded keys, defaults that follow another member and nested members; a table
// over an owner hands the loaded members to the owner's setters in table order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"

namespace orbel {
namespace {

const std::string kSection = "S";

struct Sample {
  int Kind = 2;
  double Level = -3.5;
  bool Flags[2] = {false, true};
  struct Inner {
    double Gain = 1.25;
  } Nested{};
  int Coded = 0;
  double Drive = 0;  // its default follows Kind
};

// Written as a number, read back as a switch.
struct NumberAsSwitch {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, int def, int v) {
    WriteIniInteger(s, sec, key, def, v);
  }
  static int Read(const TFastIni& s, std::string_view sec, std::string_view key, int def) {
    return s.ReadBool(sec, key, def != 0) ? 1 : 0;
  }
};

const SettingsTable<Sample>& Table() {
  static const SettingsTable<Sample> table = [] {
    SettingsTable<Sample> t;
    t.Add("Kind", &Sample::Kind)
        .Add("Level", &Sample::Level)
        .AddElement("Flag", &Sample::Flags, 0)
        .AddElement("Flag", &Sample::Flags, 1)
        .AddAt("Gain", [](auto& v) -> auto& { return v.Nested.Gain; })
        .AddCoded<NumberAsSwitch>("Coded", &Sample::Coded)
        .AddWithValueDefault<double>("Drive", &Sample::Drive, [](const Sample& v) { return v.Kind * 10.0; });
    return t;
  }();
  return table;
}

std::vector<std::string> Lines(const TFastIni& store) {
  std::vector<std::string> lines;
  store.ReadSectionValues(kSection, lines);
  return lines;
}

TEST(SettingsTable, DefaultsAreTheInitialisersAndStayOutOfTheStore) {
  TFastIni store;
  Table().Save(store, kSection, Sample{.Drive = 20});
  EXPECT_TRUE(Lines(store).empty()) << "every key equals its default";

  const Sample loaded = Table().Load(store, kSection, Sample{.Kind = 9, .Level = 9, .Flags = {true, false}, .Nested = {9}, .Coded = 1});
  EXPECT_EQ(loaded.Kind, 2);
  EXPECT_EQ(loaded.Level, -3.5);
  EXPECT_FALSE(loaded.Flags[0]);
  EXPECT_TRUE(loaded.Flags[1]);
  EXPECT_EQ(loaded.Nested.Gain, 1.25);
  EXPECT_EQ(loaded.Coded, 0);
  EXPECT_EQ(loaded.Drive, 20) << "the default of the kind read before it";
}

TEST(SettingsTable, ChangedValuesRoundTripInTableOrder) {
  Sample v;
  v.Kind = 4;
  v.Level = 7;
  v.Flags[0] = true;
  v.Flags[1] = false;
  v.Nested.Gain = 0.5;
  v.Coded = 5;
  v.Drive = 40;  // the default of kind 4: left out
  TFastIni store;
  Table().Save(store, kSection, v);
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"Kind=4", "Level=7", "Flag[0]=1", "Flag[1]=0", "Gain=0.5", "Coded=5"}));

  const Sample loaded = Table().Load(store, kSection);
  EXPECT_EQ(loaded.Kind, 4);
  EXPECT_EQ(loaded.Level, 7);
  EXPECT_TRUE(loaded.Flags[0]);
  EXPECT_FALSE(loaded.Flags[1]);
  EXPECT_EQ(loaded.Nested.Gain, 0.5);
  EXPECT_EQ(loaded.Coded, 1) << "read back as a switch";
  EXPECT_EQ(loaded.Drive, 40);
}

struct Knob {
  int Position = 3;
  double Limit = 10;
};

// An owner whose setters clamp and record each call.
struct KnobOwner {
  void SetPosition(int p) {
    calls.push_back("Position");
    knob.Position = p < 0 ? 0 : p;
  }
  void SetLimit(double l) {
    calls.push_back("Limit");
    knob.Limit = l > 100 ? 100 : l;
  }
  Knob knob;
  std::vector<std::string> calls;
};

const SettingsTable<Knob, KnobOwner>& KnobTable() {
  static const SettingsTable<Knob, KnobOwner> table =
      SettingsTable<Knob, KnobOwner>()
          .AddVia("Position", &Knob::Position, &KnobOwner::SetPosition)
          .AddWithDefaultVia<double>("Limit", &Knob::Limit, [] { return 50.0; }, &KnobOwner::SetLimit);
  return table;
}

TEST(SettingsTable, LoadIntoCallsEachSetterInTableOrder) {
  TFastIni store;
  store.WriteInteger(kSection, "Position", -4);
  store.WriteString(kSection, "Limit", "damaged");
  KnobOwner owner;
  KnobTable().LoadInto(store, kSection, owner);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"Position", "Limit"}));
  EXPECT_EQ(owner.knob.Position, 0) << "through the clamping setter";
  EXPECT_EQ(owner.knob.Limit, 50) << "a damaged key reads as its default";

  TFastIni other;
  other.WriteFloat(kSection, "Limit", 250);
  KnobOwner second;
  KnobTable().LoadInto(other, kSection, second);
  EXPECT_EQ(second.knob.Position, 3) << "a missing key reads as the initialiser";
  EXPECT_EQ(second.knob.Limit, 100);
}

// An owner whose switch a later size setter would undo, as a coupling and the sizes it
// overrides: the switch's setter must come after them although its key comes first.
struct Panel {
  bool Coupled = true;
  int Size[2] = {12, 12};
};

struct PanelOwner {
  void SetCoupled(bool on) {
    calls.push_back(on ? "Coupled=1" : "Coupled=0");
    panel.Coupled = on;
  }
  void SetSize(int i, int size) {
    calls.push_back("Size" + std::to_string(i) + "=" + std::to_string(size));
    panel.Size[i] = size;
    panel.Coupled = false;
  }
  Panel panel;
  std::vector<std::string> calls;
};

const SettingsTable<Panel, PanelOwner>& PanelTable() {
  static const SettingsTable<Panel, PanelOwner> table = SettingsTable<Panel, PanelOwner>()
                                                            .Add("Coupled", &Panel::Coupled)
                                                            .AddElementVia("Size", &Panel::Size, 0, &PanelOwner::SetSize)
                                                            .AddElementVia("Size", &Panel::Size, 1, &PanelOwner::SetSize)
                                                            .ApplyVia(&Panel::Coupled, &PanelOwner::SetCoupled);
  return table;
}

TEST(SettingsTable, ASetterPlacedAfterOthersRunsThereAndItsKeyStaysInPlace) {
  TFastIni store;
  PanelTable().Save(store, kSection, Panel{.Coupled = false, .Size = {12, 20}});
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"Coupled=0", "Size[1]=20"}));

  TFastIni stored;
  stored.WriteBool(kSection, "Coupled", true);
  stored.WriteInteger(kSection, "Size[0]", 14);
  stored.WriteString(kSection, "Size[1]", "damaged");
  PanelOwner owner;
  PanelTable().LoadInto(stored, kSection, owner);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"Size0=14", "Size1=12", "Coupled=1"}));
  EXPECT_TRUE(owner.panel.Coupled) << "the stored switch survives the sizes' setters";
  EXPECT_EQ(owner.panel.Size[1], 12) << "a damaged element reads as its initialiser";

  // A value held aside (a state to restore) goes through the same setters in the same order.
  PanelOwner restored;
  PanelTable().Apply(Panel{.Coupled = false, .Size = {11, 13}}, restored);
  EXPECT_EQ(restored.calls, (std::vector<std::string>{"Size0=11", "Size1=13", "Coupled=0"}));
}

}  // namespace
}  // namespace orbel
