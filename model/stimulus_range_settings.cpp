// The sweep plan's keys in a channel's section of state files.
#include <utility>

#include "foundation/fast_ini.h"
#include "foundation/text_format.h"
#include "foundation/write_ini.h"
#include "model/stimulus_range.h"

namespace orbel {

void TStimulusRange::SaveToIni(TFastIni& store, const std::string& section) const {
  const ModelLimits m = CurrentModelLimits();
  WriteIniInteger(store, section, "SweepType", 0, SweepType);
  WriteIniInteger(store, section, "Points", 201, Points);
  WriteIniBool(store, section, "CenterPriority", false, CenterPriority);
  WriteIniDouble(store, section, "FrequencyStart", m.minFrequency, FrequencyStart);
  WriteIniDouble(store, section, "FrequencyStop", m.maxFrequency, FrequencyStop);
  WriteIniDouble(store, section, "FixedFrequency", m.minFrequency, FixedFrequency);
  WriteIniDouble(store, section, "PowerStart", m.minPower, PowerStart);
  WriteIniDouble(store, section, "PowerStop", m.maxPower, PowerStop);
  for (int p = 0; p < 2; ++p) WriteIniDouble(store, section, IndexedKey("FixedPower", p), m.defaultPower, FixedPower[p]);
  WriteIniDouble(store, section, "PowerSlope", 0.0, PowerSlope);
  WriteIniBool(store, section, "PowerSlopeEnable", false, PowerSlopeEnable);
  WriteIniBool(store, section, "PortCouple", true, PortCouple);
  WriteIniDouble(store, section, "IFBW", m.defaultIFBW, IFBW);
  WriteIniDouble(store, section, "Delay", 0.0, Delay);
  SaveSegmentsToIni(store, section);
}

void TStimulusRange::LoadFromIni(TFastIni& store, const std::string& section) {
  const ModelLimits m = CurrentModelLimits();
  BeginUpdate();
  // Every other code the setter would store unchecked and no operation could sweep.
  const int type = store.ReadInteger(section, "SweepType", 0);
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
  for (int p = 0; p < 2; ++p)
    SetPortPower(p, store.ReadFloat(section, plain ? std::string("FixedPower") : IndexedKey("FixedPower", p),
                                    m.defaultPower));
  SetPowerSlope(store.ReadFloat(section, "PowerSlope", 0.0));
  SetPowerSlopeEnable(store.ReadBool(section, "PowerSlopeEnable", false));
  SetIFBW(store.ReadFloat(section, "IFBW", m.defaultIFBW));
  SetPointDelay(store.ReadFloat(section, "Delay", 0.0));
  SetCenterPriority(store.ReadBool(section, "CenterPriority", false));
  LoadSegmentsFromIni(store, section);
  EndUpdate();
}

void TStimulusRange::SwapPlanSettings(TStimulusRange& o) {
  using std::swap;
  swap(SweepType, o.SweepType);
  swap(Points, o.Points);
  swap(FrequencyStart, o.FrequencyStart);
  swap(FrequencyStop, o.FrequencyStop);
  swap(FixedFrequency, o.FixedFrequency);
  swap(PowerStart, o.PowerStart);
  swap(PowerStop, o.PowerStop);
  swap(FixedPower, o.FixedPower);
  swap(PowerSlope, o.PowerSlope);
  swap(IFBW, o.IFBW);
  swap(Delay, o.Delay);
  swap(ListPower, o.ListPower);
  swap(ListIFBW, o.ListIFBW);
  swap(ListDelay, o.ListDelay);
  swap(CenterPriority, o.CenterPriority);
  swap(SegmCenterPriority, o.SegmCenterPriority);
  swap(PowerSlopeEnable, o.PowerSlopeEnable);
  swap(PortCouple, o.PortCouple);
  swap(SweepDuration, o.SweepDuration);
  swap(CWSweepTime, o.CWSweepTime);
  swap(TimingIFBW, o.TimingIFBW);
  swap(TimingDelay, o.TimingDelay);
  swap(segments_, o.segments_);
  swap(segmentPointTotal_, o.segmentPointTotal_);
  SegmentRowsChanged();
  o.SegmentRowsChanged();
}

}  // namespace orbel
