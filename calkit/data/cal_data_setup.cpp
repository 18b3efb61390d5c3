// The calibration set-up keys in a channel's state section, and the two loss tables in its
// sub-sections.
#include "calkit/data/cal_data.h"

#include "calkit/kits/cal_kits_dm.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/text/text_format.h"

#include <array>
#include <limits>

namespace orbel {

// A key written whatever its value: its default on reading depends on the selected kit, so
// omitting it would let another kit change what the file says.
template <class T>
struct AlwaysWritten {
  AlwaysWritten(T v) : value(v) {}  // NOLINT: converts from and to the member's type
  operator T() const { return value; }
  T value;
};

// Passes ~v as the default to compare against, because ~v differs from v for every integer: 0
// gives -1 and 5 gives -6. The value can therefore never look like a default that may be left out.
template <>
struct SettingsCodec<AlwaysWritten<std::int32_t>> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, AlwaysWritten<std::int32_t>,
                    AlwaysWritten<std::int32_t> v) {
    WriteIniInteger(s, sec, key, ~v.value, v.value);
  }
  static AlwaysWritten<std::int32_t> Read(const TFastIni& s, std::string_view sec, std::string_view key,
                                          AlwaysWritten<std::int32_t> def) {
    return s.ReadInteger(sec, key, def.value);
  }
};

template <>
struct SettingsCodec<AlwaysWritten<double>> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, AlwaysWritten<double>,
                    AlwaysWritten<double> v) {
    // NaN compares unequal to every double, itself included, so it does for this type what ~v does
    // for integers.
    WriteIniDouble(s, sec, key, std::numeric_limits<double>::quiet_NaN(), v.value);
  }
  static AlwaysWritten<double> Read(const TFastIni& s, std::string_view sec, std::string_view key,
                                    AlwaysWritten<double> def) {
    return s.ReadFloat(sec, key, def.value);
  }
};

namespace {

// The adapter defaults on reading: those of a waveguide kit when every standard of the
// selected kit is waveguide.
struct AdapterDefaults {
  // These initial values are the answer for any kit that is not purely waveguide, and for no kit
  // at all.
  std::int32_t media = kMediaCoaxial, unit = kOffsetSeconds;
  double cutoff = 1e9;
};

// One standard of another medium is enough to keep the coaxial defaults, so a mixed kit counts as
// coaxial.
AdapterDefaults SelectedKitAdapterDefaults() {
  AdapterDefaults d;
  const TCalKitsDM* kits = TCalKitsDM::Current();
  if (!kits) return d;
  const TCalKit& kit = kits->SelectedKit();
  // An empty kit has to leave here: the loop below would find nothing against waveguide, and
  // GetStd(0) would then ask for a standard that does not exist.
  if (kit.StdCount() == 0) return d;
  for (int i = 0; i < kit.StdCount(); ++i)
    if (kit.GetStd(i).StdMedia != kMediaWaveguide) return d;
  // The cutoff is the lower frequency limit of the first standard alone; the limits of the others
  // are not compared with it.
  return {kMediaWaveguide, kOffsetMeters, kit.GetStd(0).Fmin};
}

// The table is built on the first call and shared by Save and Load, so a key cannot be spelt
// differently in the two. The three adapter defaults that depend on the kit are given as
// functions: a value worked out here would stay that of the kit selected at the first call.
const SettingsTable<CalSetupSettings>& SetupTable() {
  using S = CalSetupSettings;
  using AlwaysInt = AlwaysWritten<std::int32_t>;
  using AlwaysDouble = AlwaysWritten<double>;
  static const SettingsTable<S> table =
      SettingsTable<S>()
          .Add("F1Port", &S::F1Port)
          .Add("RTPair", &S::RTPair)
          .Add("F2Pair", &S::F2Pair)
          .Add("F3Triplet", &S::F3Triplet)
          .Add("MultilineTRL", &S::MultilineTRL)
          .Add("VMCPort", &S::VMCPort)
          .Add("VMCLOFrequency", &S::VMCLOFrequency)
          .Add("VMCIFFrequency", &S::VMCIFFrequency)
          .Add("VMCSetupOption", &S::VMCSetupOption)
          .Add("PowerCalPort", &S::PowerCalPort)
          .Add("RcvCalPort", &S::RcvCalPort)
          .Add("RcvSourcePort", &S::RcvSourcePort)
          .Add("RcvPowerOffset", &S::RcvPowerOffset)
          .Bind<AlwaysInt>("AdapterMedia", [] { return AlwaysInt(SelectedKitAdapterDefaults().media); },
                           [](auto& v) -> auto& { return v.AdapterMedia; })
          .Add("AdapterDelay", &S::AdapterDelay)
          .Bind<AlwaysInt>("AdapterUnit", [] { return AlwaysInt(SelectedKitAdapterDefaults().unit); },
                           [](auto& v) -> auto& { return v.AdapterUnit; })
          .Bind<AlwaysDouble>("AdapterCutoff", [] { return AlwaysDouble(SelectedKitAdapterDefaults().cutoff); },
                              [](auto& v) -> auto& { return v.AdapterCutoff; })
          .Add("AdapterEpsilon", &S::AdapterEpsilon);
  return table;
}

}  // namespace

// Save and Load both take the sub-section name from here, with port 0 or 1, and would miss each
// other's tables if either built its own.
std::string TCalData::LossCompenSection(const std::string& section, int port) {
  return section + IndexedKey("\\LossCompen", port);
}

void TCalData::Save(TFastIni& store, const std::string& section) const {
  SetupTable().Save(store, section, setup_);
  for (int i = 0; i < 2; ++i) {
    const std::string sub = LossCompenSection(section, i);
    // Erased first so that no key of an earlier, longer table survives beside the new ones and is
    // read back as part of it.
    store.EraseSection(sub);
    lossTables_[static_cast<std::size_t>(i)]->Save(store, sub);
  }
}

void TCalData::Load(const TFastIni& store, const std::string& section) {
  // Reads into a local copy, leaving setup_ alone for now. The kit has to be selected before this
  // call, since adapter keys absent from the store take their defaults from it.
  const CalSetupSettings v = SetupTable().Load(store, section);
  // The loss tables first into scratch tables: a damaged one is refused before anything of
  // the set-up changes.
  std::array<TLossCompen, 2> loaded;
  for (int i = 0; i < 2; ++i) loaded[static_cast<std::size_t>(i)].Load(store, LossCompenSection(section, i));
  // Each value goes through its setter instead of setup_ being assigned whole, so whatever a
  // setter does on a change is done on loading too.
  SetF1Port(v.F1Port);
  SetRTPair(v.RTPair);
  SetF2Pair(v.F2Pair);
  SetF3Triplet(v.F3Triplet);
  SetMultilineTRL(v.MultilineTRL);
  SetVMCPort(v.VMCPort);
  SetVMCLOFrequency(v.VMCLOFrequency);
  SetVMCIFFrequency(v.VMCIFFrequency);
  SetVMCSetupOption(v.VMCSetupOption);
  SetPowerCalPort(v.PowerCalPort);
  SetRcvCalPort(v.RcvCalPort);
  SetRcvSourcePort(v.RcvSourcePort);
  SetRcvPowerOffset(v.RcvPowerOffset);
  // The points move into the existing table objects; the pointers in lossTables_ are not replaced.
  for (std::size_t i = 0; i < 2; ++i) lossTables_[i]->TakePoints(loaded[i]);
  SetAdapterMedia(v.AdapterMedia);
  SetAdapterUnit(v.AdapterUnit);
  SetAdapterCutoff(v.AdapterCutoff);
  SetAdapterDelay(v.AdapterDelay);
  SetAdapterEpsilon(v.AdapterEpsilon);
}

}  // namespace orbel
