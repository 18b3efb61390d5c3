// The sweep plan's keys in a channel's section of state files.
#include <utility>

#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/text/text_format.h"
#include "model/stimulus_range.h"

namespace orbel {

namespace {
// The plan's keys in a channel's section; the defaults are the analyzer model's at use.
const SettingsTable<PlanSettings>& PlanKeys() {
  using S = PlanSettings;
  using Limit = std::function<double()>;
  // The table below is built once, on the first call, so each default is a closure over a member
  // pointer that looks the limit up when the default is asked for. Capturing the value instead
  // would freeze the limits of whichever model was current at that first call.
  const auto limit = [](double ModelLimits::*field) -> Limit { return [field] { return CurrentModelLimits().*field; }; };
  static const SettingsTable<S> table = SettingsTable<S>()
                                            .Add("SweepType", &S::SweepType)
                                            .Add("Points", &S::Points)
                                            .Add("CenterPriority", &S::CenterPriority)
                                            .AddWithDefault("FrequencyStart", &S::FrequencyStart, limit(&ModelLimits::minFrequency))
                                            .AddWithDefault("FrequencyStop", &S::FrequencyStop, limit(&ModelLimits::maxFrequency))
                                            .AddWithDefault("FixedFrequency", &S::FixedFrequency, limit(&ModelLimits::minFrequency))
                                            .AddWithDefault("PowerStart", &S::PowerStart, limit(&ModelLimits::minPower))
                                            .AddWithDefault("PowerStop", &S::PowerStop, limit(&ModelLimits::maxPower))
                                            .AddElementWithDefault("FixedPower", &S::FixedPower, 0, limit(&ModelLimits::defaultPower))
                                            .AddElementWithDefault("FixedPower", &S::FixedPower, 1, limit(&ModelLimits::defaultPower))
                                            .Add("PowerSlope", &S::PowerSlope)
                                            .Add("PowerSlopeEnable", &S::PowerSlopeEnable)
                                            .Add("PortCouple", &S::PortCouple)
                                            .AddWithDefault("IFBW", &S::IFBW, limit(&ModelLimits::defaultIFBW))
                                            .Add("Delay", &S::Delay);
  return table;
}
}  // namespace

void TStimulusRange::Save(TFastIni& store, const std::string& section) const {
  PlanKeys().Save(store, section, *this);
  SaveSegments(store, section);
}

// Reads each key through its setter rather than through the table Save uses, so a new key has to
// be added in both places, with matching defaults. The bracket holds back the rebuilds and
// notifications the setters cause until EndUpdate, when the whole plan is in place.
void TStimulusRange::Load(const TFastIni& store, const std::string& section) {
  const ModelLimits m = CurrentModelLimits();
  BeginUpdate();
  // Every other code the setter would store unchecked and no operation could sweep.
  const int type = store.ReadInteger(section, "SweepType", 0);
  // A stored 3 is kept as a power sweep, while 4 or -1 becomes 0, a linear sweep.
  SetSweepType(type >= kSweepLin && type <= kSweepPow ? type : kSweepLin);
  SetPoints(store.ReadInteger(section, "Points", 201));
  SetStartFrequency(store.ReadFloat(section, "FrequencyStart", m.minFrequency));
  SetStopFrequency(store.ReadFloat(section, "FrequencyStop", m.maxFrequency));
  SetFixedFrequency(store.ReadFloat(section, "FixedFrequency", m.minFrequency));
  SetPowerStart(store.ReadFloat(section, "PowerStart", m.minPower));
  SetPowerStop(store.ReadFloat(section, "PowerStop", m.maxPower));
  SetPortCouple(store.ReadBool(section, "PortCouple", true));
  // An older plain key sets both ports to one value.
  const bool plain = store.ValueExists(section, "FixedPower");
  // The plain key wins even where indexed keys exist too: with FixedPower at -10, both passes read
  // that key and both ports get -10. Without it, each port reads its own indexed key or falls back
  // to the model's default power.
  for (int p = 0; p < 2; ++p)
    SetPortPower(p, store.ReadFloat(section, plain ? std::string("FixedPower") : IndexedKey("FixedPower", p),
                                    m.defaultPower));
  SetPowerSlope(store.ReadFloat(section, "PowerSlope", 0.0));
  SetPowerSlopeEnable(store.ReadBool(section, "PowerSlopeEnable", false));
  SetIFBW(store.ReadFloat(section, "IFBW", m.defaultIFBW));
  SetPointDelay(store.ReadFloat(section, "Delay", 0.0));
  SetCenterPriority(store.ReadBool(section, "CenterPriority", false));
  LoadSegments(store, section);
  EndUpdate();
}

void TStimulusRange::SwapPlanSettings(TStimulusRange& o) {
  using std::swap;
  // The casts limit this swap to the base part; the class itself is not copyable, and its host and
  // listeners must stay with their own range.
  swap(static_cast<PlanSettings&>(*this), static_cast<PlanSettings&>(o));
  swap(segments_, o.segments_);
  swap(segmentPointTotal_, o.segmentPointTotal_);
  // The cached first point indexes describe the rows held before the swap. Rows of 10 and 5 points
  // cache 0 and 10; kept for a table of 20 and 5, they would place point 12 in the second row
  // instead of the first.
  SegmentRowsChanged();
  o.SegmentRowsChanged();
}

}  // namespace orbel
