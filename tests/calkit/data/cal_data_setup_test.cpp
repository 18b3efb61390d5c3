// The calibration set-up keys and both loss tables round-trip through a channel's state
// section; damaged keys load clamped; a damaged loss table is refused before anything changes.
#include "calkit/cal_data_fixture.h"
#include "calkit/data/cal_data_parts.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "support/scoped_install.h"

namespace orbel::test {
namespace {

// Checks which parts of the calibration set-up reach a settings store and what comes back, through
// TCalData's own Save and Load and through a whole channel. Most keys are left out while they
// equal their defaults, so loading has to turn a missing key into its default. Values that are
// present pass through the clamps of the setters, and a bad loss table stops the load before any
// setting is touched. The fixture installs the channel parts for the length of a test, so that
// GetTCalData finds a TCalData in the channels created there.
const char* const kSection = "CalChan";

class SetupTest : public CalDataTest {
protected:
  static bool Has(const TFastIni& store, const std::string& section, const char* key) {
    return store.ValueExists(section, key);
  }

  CalDataChannelParts parts;
  // Members are destroyed in reverse order, so the installation ends before the parts it points to
  // are gone. Keep parts declared first.
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TFastIni store;
};

TEST_F(SetupTest, DefaultsWriteOnlyTheAdapterKeys) {
  data.Save(store, kSection);
  for (const char* key : {"F1Port", "RTPair", "F2Pair", "F3Triplet", "MultilineTRL", "VMCPort", "VMCLOFrequency",
                          "VMCIFFrequency", "VMCSetupOption", "PowerCalPort", "RcvCalPort", "RcvSourcePort",
                          "RcvPowerOffset", "AdapterDelay", "AdapterEpsilon"})
    EXPECT_FALSE(Has(store, kSection, key)) << key;
  // Their defaults on reading follow the selected kit, so they are always written.
  EXPECT_EQ(store.ReadInteger(kSection, "AdapterMedia", -1), 0);
  EXPECT_EQ(store.ReadInteger(kSection, "AdapterUnit", -1), 0);
  EXPECT_EQ(store.ReadFloat(kSection, "AdapterCutoff", 0), 3e9);
  // An empty loss table writes no section at all.
  EXPECT_FALSE(store.SectionExists(TCalData::LossCompenSection(kSection, 0)));
  EXPECT_FALSE(store.SectionExists(TCalData::LossCompenSection(kSection, 1)));

  // Zero and false differ from the defaults, 1 and true, so the next save must write both keys.
  data.SetRcvSourcePort(0);
  data.SetVMCSetupOption(false);
  data.Save(store, kSection);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store.ReadInteger(kSection, "RcvSourcePort", -1), 0);
  EXPECT_EQ(store.ReadInteger(kSection, "VMCSetupOption", -1), 0);
  EXPECT_EQ(TCalData::LossCompenSection(kSection, 1), "CalChan\\LossCompen[1]");
}

TEST_F(SetupTest, SetupRoundTripsThroughTheChannelsStateSection) {
  auto a = CreateFObject<TChannel>(nullptr, nullptr);
  auto b = CreateFObject<TChannel>(nullptr, nullptr);
  TCalData& from = GetTCalData(*a);
  from.SetF1Port(1);
  from.SetRTPair(1);
  from.SetMultilineTRL(true);
  from.SetVMCPort(1);
  from.SetVMCLOFrequency(1.25e9);
  from.SetVMCIFFrequency(kIfLoMinusRf);
  from.SetVMCSetupOption(false);
  from.SetPowerCalPort(1);
  from.SetRcvCalPort(1);
  // A value equal to its default would not be written, and losing its key would go unnoticed. Port
  // 0 here and false for VMCSetupOption differ from their defaults.
  from.SetRcvSourcePort(0);
  from.SetRcvPowerOffset(-12.5);
  from.SetAdapterMedia(kMediaWaveguide);
  from.SetAdapterDelay(1.5e-10);
  from.SetAdapterUnit(kOffsetMeters);
  from.SetAdapterCutoff(6.557e9);
  from.SetAdapterEpsilon(2.2);
  for (int p = 0; p < 2; ++p) {
    from.LossTable(p).AddPoint(0);
    // Losses of 0.5 and 1.5 make a swap of the two ports' tables visible.
    from.LossTable(p).SetLoss(0, 0.5 + p);
  }
  a->Save(store, kSection, kSaveCalDataState);

  TCalData& to = GetTCalData(*b);
  // Loads into a second channel, so a value can only have come through the store.
  b->Load(store, kSection, kSaveCalDataState);

  const CalSetupSettings& want = from.Setup();
  const CalSetupSettings& got = to.Setup();
  EXPECT_EQ(got.F1Port, want.F1Port);
  EXPECT_EQ(got.RTPair, want.RTPair);
  EXPECT_EQ(got.MultilineTRL, want.MultilineTRL);
  EXPECT_EQ(got.VMCPort, want.VMCPort);
  EXPECT_EQ(got.VMCLOFrequency, want.VMCLOFrequency);
  EXPECT_EQ(got.VMCIFFrequency, want.VMCIFFrequency);
  EXPECT_EQ(got.VMCSetupOption, want.VMCSetupOption);
  EXPECT_EQ(got.PowerCalPort, want.PowerCalPort);
  EXPECT_EQ(got.RcvCalPort, want.RcvCalPort);
  EXPECT_EQ(got.RcvSourcePort, want.RcvSourcePort);
  EXPECT_EQ(got.RcvPowerOffset, want.RcvPowerOffset);
  EXPECT_EQ(got.AdapterMedia, want.AdapterMedia);
  EXPECT_EQ(got.AdapterDelay, want.AdapterDelay);
  EXPECT_EQ(got.AdapterUnit, want.AdapterUnit);
  EXPECT_EQ(got.AdapterCutoff, want.AdapterCutoff);
  EXPECT_EQ(got.AdapterEpsilon, want.AdapterEpsilon);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(to.LossTable(p).Frequencies, from.LossTable(p).Frequencies);
    EXPECT_EQ(to.LossTable(p).Losses, from.LossTable(p).Losses);
  }

  // A second load changes no setting: only the two loss tables report their load. Measured
  // data are no part of a state file, and the load leaves them.
  auto range = MakeRange(3, 1e9, 2e9);
  Kit().SetOpenStd(0, 0, AddStd(kStdOpen));
  to.PutOpenData(0, *range, DataVector(3), 0);
  int events = 0;
  // Takes the place of the handler set before, so from here on the events go to this counter only.
  to.OnChange = [&] { ++events; };
  to.Load(store, kSection);
  // One event comes from each loss table, although its content is the same; the settings were
  // equal already and fire none.
  EXPECT_EQ(events, 2);
  EXPECT_TRUE(to.IsOpenMeasured(0));
}

// The keys are written as raw text, past the setters, as a damaged file would hold them. Numbers
// beyond a range end at its nearest limit: RTPair 7 becomes 1, PowerCalPort -3 becomes 0 and
// AdapterEpsilon 0.5 becomes 1.
TEST_F(SetupTest, DamagedKeysLoadThroughTheSettersClamps) {
  struct Key {
    const char* key;
    const char* text;
  } keys[] = {{"F3Triplet", "2"}, {"F2Pair", "1"}, {"RTPair", "7"}, {"RcvPowerOffset", "150"},
              {"AdapterEpsilon", "0.5"}, {"RcvSourcePort", "one"}, {"VMCIFFrequency", "9"}, {"PowerCalPort", "-3"}};
  for (const Key& k : keys) store.WriteString(kSection, k.key, k.text);
  data.SetF1Port(1);  // missing from the file: back to its default
  data.Load(store, kSection);
  EXPECT_EQ(data.Setup().F3Triplet, 0);
  EXPECT_EQ(data.Setup().F2Pair, 0);
  EXPECT_EQ(data.Setup().RTPair, 1);
  EXPECT_EQ(data.Setup().RcvPowerOffset, 100);
  EXPECT_EQ(data.Setup().AdapterEpsilon, 1);
  // The text "one" is no integer, so the key counts as missing and takes the default of 1.
  EXPECT_EQ(data.Setup().RcvSourcePort, 1);
  EXPECT_EQ(data.Setup().VMCIFFrequency, 9);  // not clamped
  EXPECT_EQ(data.Setup().PowerCalPort, 0);
  EXPECT_EQ(data.Setup().F1Port, 0);
  // A new store has 3e9, but loading without the key gives 1e9. Leaving out an unchanged cutoff
  // when saving would therefore alter it on the next load.
  EXPECT_EQ(data.Setup().AdapterCutoff, 1e9);  // a coaxial kit's default
}

// Medium, unit and cutoff take their reading defaults from the selected kit. With a waveguide kit,
// a coaxial adapter survives a save and load only because its three keys are written even when
// unchanged.
TEST_F(SetupTest, ACoaxialAdapterStaysCoaxialWithAWaveguideKit) {
  const int a = AddStd(kStdShort, 6.557e9, 10e9, kMediaWaveguide);
  AddStd(kStdLoad, 7e9, 10e9, kMediaWaveguide);
  ASSERT_EQ(a, 0);
  data.SetAdapterCutoff(1e9);
  data.Save(store, kSection);
  TCalData loaded;
  loaded.Load(store, kSection);
  EXPECT_EQ(loaded.Setup().AdapterMedia, kMediaCoaxial);
  EXPECT_EQ(loaded.Setup().AdapterUnit, kOffsetSeconds);
  EXPECT_EQ(loaded.Setup().AdapterCutoff, 1e9);
  // A file without them takes the waveguide kit's.
  TFastIni bare;
  loaded.Load(bare, kSection);
  EXPECT_EQ(loaded.Setup().AdapterMedia, kMediaWaveguide);
  EXPECT_EQ(loaded.Setup().AdapterUnit, kOffsetMeters);
  // The cutoff equals the lower frequency limit of the short, the first standard; the load's 7e9
  // is not taken.
  EXPECT_EQ(loaded.Setup().AdapterCutoff, 6.557e9);
}

TEST_F(SetupTest, ADamagedLossTableIsRefusedBeforeAnythingChanges) {
  data.SetF1Port(1);
  data.LossTable(0).AddPoint(0);
  data.Save(store, kSection);
  TCalData other;
  other.SetRcvPowerOffset(3);
  // Two points here against one in the saved table, so a replaced table would show in the count.
  other.LossTable(0).AddPoint(0);
  other.LossTable(0).AddPoint(0);
  // The damage sits in the second table. A load that applied values as it read them would by then
  // have changed the settings and the first table; the checks below show that neither happened.
  store.WriteInteger(TCalData::LossCompenSection(kSection, 1), "Count", 300000);
  EXPECT_EQ(ErrorOf([&] { other.Load(store, kSection); }), 200);
  EXPECT_EQ(other.Setup().F1Port, 0);
  EXPECT_EQ(other.Setup().RcvPowerOffset, 3);
  EXPECT_EQ(other.LossTable(0).Count(), 2);
}

TEST_F(SetupTest, TheChannelClearsItsStoreWhenThePointsChangeUnlessLocked) {
  auto channel = CreateFObject<TChannel>(nullptr, nullptr);
  TCalData& cal = GetTCalData(*channel);
  int events = 0;
  // The channel's own handler is copied before it is replaced and is called from the new one, so
  // the channel still hears of changes while the test counts them.
  const auto forward = cal.OnChange;
  cal.OnChange = [&] {
    ++events;
    forward();
  };
  Kit().SetOpenStd(0, 0, AddStd(kStdOpen));
  TScanRange& range = *channel->ScanRange;
  cal.PutOpenData(0, range, DataVector(static_cast<size_t>(range.Plan().Count())), 0);
  cal.SetClearLock(true);
  // A new number of points makes the stored data unfit for the sweep, but the lock keeps them.
  range.Plan().SetPoints(range.Plan().Count() + 10);
  EXPECT_TRUE(cal.IsOpenMeasured(0));
  cal.SetClearLock(false);
  // Going back to the first number of points is a change like any other, and without the lock it
  // empties the store.
  range.Plan().SetPoints(range.Plan().Count() - 10);
  EXPECT_FALSE(cal.Standards().Get(PortKey(StdClass::Open, 0)).Measured);
  // One event for the whole course: storing the open and the change of points under the lock fired
  // none.
  EXPECT_EQ(events, 1);
}

TEST_F(SetupTest, TheAccessorRefusesAnotherKindOfCalibrationData) {
  // Ends the installation before the channel is created, so the channel gets calibration data of
  // another kind. The accessor answers that with 200, and a channel number that does not exist
  // with 201.
  partsSeam.Release();
  auto plain = CreateFObject<TChannel>(nullptr, nullptr);
  EXPECT_EQ(ErrorOf([&] { GetTCalData(*plain); }), 200);
  EXPECT_EQ(ErrorOf([&] { GetTCalData(16); }), 201);  // no such channel
}

}  // namespace
}  // namespace orbel::test
