// The command programme of a sweep entry and the PXI module's point records.
#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "sweep/points/pxi_point_commands.h"
#include "sweep/scanner/scanner.h"

#include <algorithm>
#include <tuple>

namespace orbel {

namespace {

void AppendLOControl(TCommandList& list, std::uint8_t port1, std::uint8_t port2) {
  TCmdRequest r(cmd::ExtenderLo);
  r.SetU8(2, port1);
  r.SetU8(3, port2);
  list.push_back(r);
}

void AppendEndOfList(TCommandList& list) {
  TCmdRequest end = list.empty() ? TCmdRequest() : list.back();
  end.SetCode(cmd::End);
  list.push_back(end);
}

}  // namespace

std::pair<std::uint16_t, std::uint16_t> TScanner::PointPowerValues(const TSweepRange& range, int s,
                                                                   std::size_t i) const {
  const TServicePowerOverride& o = overrides_.Power;
  if (!o.On) {
    const TProgrammePointView p = range.Point(i);
    return {p.PowerWord[static_cast<std::size_t>(s)][0], p.PowerWord[static_cast<std::size_t>(s)][1]};
  }
  // The service's clamps keep both codes within the words.
  const std::size_t n = range.PointCount();
  return {static_cast<std::uint16_t>(std::clamp(OverrideAttenCode(o, i, n), 0, 65535)),
          static_cast<std::uint16_t>(std::clamp(OverrideDacCode(o, i, n), 0, 65535))};
}

void TScanner::BuildItemProgramme(TScanItem& item) {
  TSweepRange& range = *item.Range;
  auto list = std::make_shared<TCommandList>();
  const std::size_t n = range.PointCount();
  list->reserve(2 * n + 4);

  programme_.LastDelayTicks = -1;
  programme_.LastIFBWCode = 0;
  programme_.LastSourcePort = 0;
  programme_.LastRFSwitchBits = 0;
  programme_.LastLOSwitchBits = 0;
  programme_.LastTimedFlag = 255;
  programme_.LastExtRFBand = 255;
  overrides_ = seams_.ServiceOverrides ? seams_.ServiceOverrides() : TServiceOverrides{};
  // The service's LO switch by hand keeps the programmes from switching the extender LO.
  const bool loRecords = !overrides_.VxtLoControl;

  if (status_.VoltmeterBlock()) {
    TCmdRequest vm(cmd::Voltmeter);
    vm.SetU8(2, range.NeedsVoltmeter() ? 1 : 0);
    vm.SetU8(3, range.VoltRange(0) == 0 ? 1 : 0);
    vm.SetU8(4, range.VoltRange(1) == 0 ? 1 : 0);
    list->push_back(vm);
  }

  const bool reverse = range.ReverseSweep();
  auto pointAt = [&](std::size_t k) { return reverse ? n - 1 - k : k; };
  bool firstPort = true;
  // One pass over the points; after the second point of the first swept port the range
  // learns the timing its points got.
  // A pulse profile measures in time at one frequency: each port pass takes its first point.
  const bool profile = device_.HasPulseMeas && range.PulseProfile();
  auto pass = [&](int s, int lo, int rf, bool reportTiming, std::size_t points) {
    for (std::size_t k = 0; k < points; ++k) {
      AppendSegmentCommands(*list, range, s, pointAt(k), lo, rf);
      if (reportTiming && firstPort && k == 1) {
        const double step = device_.DelayStep > 0 ? device_.DelayStep : kDefaultDelayStep;
        range.SetActualPointTiming(IFBWOfCode(programme_.LastIFBWCode), programme_.LastDelayTicks * step);
      }
    }
    if (reportTiming) firstPort = false;
  };

  if (range.SinglePointMode()) {
    // A plan shortened since the point was fixed measures its last point.
    const int p = range.SinglePointPort();
    if (n > 0) AppendSegmentCommands(*list, range, p, std::min(range.SinglePointIndex(), n - 1), p, p);
  } else if (range.FomEnabled() && range.OffsetType() == 0) {
    // A source runs for every pair it drives that the traces need: another receiver's wave
    // alone (what the offset adjustment measures) needs no pass of the source's own receiver.
    for (int s = 0; s < 2; ++s) {
      const bool own = range.IsPathNeeded(s, s);
      if (own) pass(s, s, s, true, n);
      for (int r = 0; r < 2; ++r)
        if (r != s && range.IsPathNeeded(r, s)) pass(s, r, s, !own, n);
    }
  } else if (range.FomEnabled() && range.OffsetType() == 1) {
    for (int s = 0; s < 2; ++s)
      if (range.IsPathNeeded(s, s)) pass(s, 1, 0, true, n);
  } else {
    if (loRecords && device_.RejectImdCapable) AppendLOControl(*list, 1, 1);
    for (int s = 0; s < 2; ++s)
      if (range.IsPathNeeded(s, s)) pass(s, s, s, true, profile ? std::min<std::size_t>(n, 1) : n);
    if (range.RejectIMD())
      for (int s = 0; s < 2; ++s) {
        if (!range.IsPathNeeded(s, s)) continue;
        if (loRecords) AppendLOControl(*list, s == 0 ? 0 : 1, s == 1 ? 0 : 1);
        pass(s, s, s, false, n);
      }
  }
  AppendEndOfList(*list);
  item.Commands = std::move(list);

  // What the simulated analyzer reads of the entry's points.
  auto snapshot = std::make_shared<TSweepEntrySnapshot>();
  snapshot->Points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const TProgrammePointView p = range.Point(i);
    snapshot->Points.push_back({p.Delay, p.IFBW, p.Stimulus});
  }
  const auto at = static_cast<std::size_t>(&item - sweepList_.data());
  if (at < sweepList_.size()) {
    if (snapshots_.size() <= at) snapshots_.resize(at + 1);
    snapshots_[at] = std::move(snapshot);
  }
}

void TScanner::AppendSegmentCommands(TCommandList& list, const TSweepRange& range, int s, std::size_t i, int loPort,
                                     int rfPort) {
  if (s != 0 && s != 1) throw InvalidPortIndex();
  if (UsesFamilyRecords()) {
    AppendFamilySegment(list, range, s, i, loPort, rfPort);
    return;
  }
  TSyntU7312& synth = Synth();
  const auto lo = static_cast<std::size_t>(loPort & 1);
  const auto rf = static_cast<std::size_t>(rfPort & 1);
  const TProgrammePointView p = range.Point(i);
  const TSynthWord& loWord = p.LoWords[lo];
  const TSynthWord& rfWord = p.RfWords[rf];
  const bool srcr = range.OffsetType() == 1;
  const double fLO = srcr ? p.PortFrequency[1] : p.PortFrequency[lo];
  const double fRF = srcr ? p.PortFrequency[0] : p.PortFrequency[rf];

  double b = p.IFBW;
  if (fLO < 3e6) b = std::min(b, 0.1 * fLO);
  if (fLO < 10e6) b = std::min(b, 300e3);
  const std::uint16_t code = ProgrammeIFBWCode(programme_, b);

  const bool timed = range.CwSweepTime() != 0;
  const bool first = programme_.LastDelayTicks == -1;
  TU7312PointWords words;
  words.Rf = &rfWord;
  words.Lo = &loWord;
  words.PreviousRf = first ? nullptr : &programme_.LastRFWord;
  words.PreviousLo = first ? nullptr : &programme_.LastLOWord;
  words.SourceFrequency = fRF;
  words.ReceiveFrequency = fLO;
  words.CwAfterFirst = timed && !first;
  std::int64_t d = synth.PointSettlingTicks(words);
  programme_.LastRFSwitchBits = static_cast<std::uint32_t>(rfWord[5] << 8 | rfWord[6]);
  programme_.LastLOSwitchBits = static_cast<std::uint32_t>(loWord[5] << 8 | loWord[6]);
  const double step = device_.DelayStep > 0 ? device_.DelayStep : kDefaultDelayStep;
  if (overrides_.DelayOn) d = RoundSaturated(overrides_.Delay / step);
  d = std::clamp<std::int64_t>(d + RoundSaturated(p.Delay / step), 0, 2147483647);

  const auto [power0, power1] = PointPowerValues(range, s, i);
  if (programme_.LastIFBWCode != code || programme_.LastDelayTicks != d || programme_.LastSourcePort != s) {
    programme_.LastIFBWCode = code;
    programme_.LastDelayTicks = static_cast<int>(d);
    programme_.LastSourcePort = static_cast<std::uint8_t>(s);
    const std::uint32_t portSwitch =
        PortSwitchDelayEnable ? static_cast<std::uint32_t>(std::max(synth.GetPortSwitchDelayTicks(), 0)) : 0;
    list.push_back(PxiStepRecord(static_cast<std::uint32_t>(d), s, timed, code, portSwitch));
  }
  list.push_back(PxiPointCommand(static_cast<std::uint32_t>(i), s, loPort, loWord, rfWord,
                                 static_cast<std::uint16_t>(~power1), power_.AttenuatorWord(power0)));
  programme_.LastLOWord = loWord;
  programme_.LastRFWord = rfWord;
  programme_.LastPowerWords = {power0, power1};
}

// The other families' records: the scanner's programme state goes through the family step.
void TScanner::AppendFamilySegment(TCommandList& list, const TSweepRange& range, int s, std::size_t i, int loPort,
                                   int rfPort) {
  const auto lo = static_cast<std::size_t>(loPort & 1);
  const auto rf = static_cast<std::size_t>(rfPort & 1);
  const TProgrammePointView p = range.Point(i);
  const bool srcr = range.OffsetType() == 1;

  TFamilyProgrammeSetup setup;
  setup.Family = device_.HardwareFamily;
  setup.HardwareRevision = device_.GetHardwareRevision();
  setup.ModelType = device_.ModelType;
  setup.IfFrequency = device_.IfFrequency;
  setup.DelayStep = device_.DelayStep > 0 ? device_.DelayStep : kDefaultDelayStep;
  setup.PortSwitchDelayEnable = PortSwitchDelayEnable;
  setup.ExtenderConfigured = device_.FreqExtCapable && device_.FreqExtType != 0;
  setup.EncodeStep = [this](std::uint16_t step) { return power_.AttenuatorWord(step); };
  if (setup.ExtenderConfigured && DrivesExtender(setup.Family)) {
    // The extender's LO drive at its own LO frequency, the power following its slope.
    setup.ExtLoDriveWord = [this](double fL) {
      const TDevice& d = device_;
      const double fe = (fL + d.IfFrequency) / std::max(d.GetExtLOHarmonic(fL), 1);
      const double fe0 = (d.MinFrequency + d.IfFrequency) / std::max(d.GetExtLOHarmonic(d.MinFrequency), 1);
      const double power = d.FreqExtLOPower + (fe - fe0) * d.FreqExtLOSlope * 1e-9;
      return static_cast<std::uint16_t>(power_.GetLoDriveDac(power, fe));
    };
    if (HeadTablesInUse() && overrides_.Power.On)
      // By hand the attenuator pair gives the heads' step word, the DAC pair their level word.
      setup.HeadPowerWords = [this, n = range.PointCount()](const TFamilyPoint& point) {
        const TServicePowerOverride& o = overrides_.Power;
        return std::pair<std::uint16_t, std::uint16_t>{
            power2_.AttenuatorCode(OverrideAttenCode(o, point.Index, n)),
            TPowerModule2::InvertDac(OverrideDacCode(o, point.Index, n))};
      };
    else if (HeadTablesInUse())
      setup.HeadPowerWords = [this](const TFamilyPoint& point) {
        const auto [step, dac] = power2_.GetSourcePowerSetting(point.SourcePort, point.SourcePower, point.FRf);
        return std::pair<std::uint16_t, std::uint16_t>{power2_.AttenuatorCode(step), TPowerModule2::InvertDac(dac)};
      };
  }
  if (overrides_.LoDac.On && DrivesExtender(setup.Family))
    setup.LoDacWord = [o = overrides_.LoDac, n = range.PointCount()](const TFamilyPoint& point) {
      return static_cast<std::uint16_t>(OverrideLoDacCode(o, point.Index, static_cast<std::size_t>(n)));
    };
  setup.LevelMax = LevelMaxOfModel(device_.ModelType);
  if (overrides_.DelayOn) setup.UltimateDelay = overrides_.Delay;

  TFamilyPoint point;
  point.Index = static_cast<std::uint32_t>(i);
  point.SourcePort = s;
  point.LoPort = loPort;
  point.Lo = p.LoWords[lo];
  point.Rf = p.RfWords[rf];
  std::tie(point.Power0, point.Power1) = PointPowerValues(range, s, i);
  point.FLo = srcr ? p.PortFrequency[1] : p.PortFrequency[lo];
  point.FRf = srcr ? p.PortFrequency[0] : p.PortFrequency[rf];
  point.Ifbw = p.IFBW;
  point.Delay = p.Delay;
  point.Timed = range.CwSweepTime() != 0;
  if (setup.HeadPowerWords) point.SourcePower = range.PointSourcePower(s, i);
  if (device_.HasPulseMeas && range.PulseProfile()) point.PulsePoints = static_cast<std::uint32_t>(range.PointCount());

  // The delay mode is the family step's own per point: each point starts from the first mode.
  programme_.LastDelayMode = 0;
  AppendFamilyPointCommands(list, programme_, setup, *model_, point);
}

}  // namespace orbel
