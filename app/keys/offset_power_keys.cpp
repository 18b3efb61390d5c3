// The frequency offset, power meter, power and receiver calibration, correction and port
// extension keys. Each handler takes the active channel, its scan range and calibration data
// anew, converts its input and calls one setter or operation; the refresh shows the new state.
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "app/editors/main_window_editors.h"
#include "app/keys/detached_page_events.h"
#include "app/keys/key_actions.h"
#include "app/keys/page_navigation.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/value_conversion.h"
#include "app/keys/value_stepping.h"
#include "app/main_window.h"
#include "calkit/cal_data.h"
#include "calkit/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "calkit/loss_compen.h"
#include "calkit/power_meter_cal.h"
#include "calkit/rcv_cal.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/data_folders.h"
#include "foundation/errors.h"
#include "foundation/folder_history.h"
#include "foundation/message_boxes.h"
#include "foundation/numerics/numeric.h"
#include "link/device.h"
#include "link/power_meter.h"
#include "model/channel.h"
#include "model/channel_accessors.h"
#include "model/model_limits.h"
#include "model/raw_scan_range.h"
#include "model/scan_range.h"
#include "sweep/device_info_texts.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel {
namespace offset_power_keys {
namespace {

using A = KeyAction;

constexpr const char* kLossFilter = "Loss Compensation Table (*.lct)|*.lct|All files (*.*)|*.*";
constexpr double kMaxPortExtension = 10;  // s, either way
constexpr double kMaxLoss = 90;           // dB, either way

TScanRange& Range() { return GetActiveScanRange(); }
TChannel& Channel() { return GetActiveChannel(); }
TCalData& Cal() { return GetTCalData(GetActiveChannel()); }
int OtherPort(int port) { return port == 0 ? 1 : 0; }

TKivButtonBar& Page(const KeyContext& ctx, PageId id) { return ctx.Main().SoftKeyPages().Page(id); }
void Open(const KeyContext& ctx, PageId id) { Page(ctx, id).SetTopmost(true); }

TPowerMeter& Meter() {
  TPowerMeter* meter = InstalledPowerMeter();
  if (!meter) throw PowerMeterMissing();
  return *meter;
}

// The loss table of the power calibration port.
TLossCompen& LossTable() {
  TCalData& cal = Cal();
  const int port = cal.Setup().PowerCalPort;
  return cal.LossTable(port);
}

// ---- increments

// Multiplier and divider: whole steps, rounded half away from zero, within +-1000.
template <int limit>
void StepFomFactor(const KeyContext&, TKivEditButton&, double& value, int rate) {
  value = std::clamp(static_cast<double>(RoundSaturated(value + rate)), -double(limit), double(limit));
}

// An offset moves at most by the analyzer's frequency span either way.
void StepFomOffset(const KeyContext&, TKivEditButton&, double& value, int rate) {
  StepValueNice(value, rate, 0, false);
  const ModelLimits limits = CurrentModelLimits();
  const double span = limits.maxFrequency - limits.minFrequency;
  value = std::clamp(value, -span, span);
}

void StepByCount(const KeyContext&, TKivEditButton&, double& value, int rate) { value += rate; }
void StepByTens(const KeyContext&, TKivEditButton&, double& value, int rate) { value += 10.0 * rate; }

void StepPortExtension(const KeyContext&, TKivEditButton&, double& value, int rate) {
  StepValueNice(value, rate, kAxisTime, false);
  value = std::clamp(value, -kMaxPortExtension, kMaxPortExtension);
}

void StepLoss(const KeyContext&, TKivEditButton&, double& value, int rate) {
  RoundToStepKept(value, rate);
  value = std::clamp(value, -kMaxLoss, kMaxLoss);
}

// Loss frequencies and the automatic extension's user span: within the analyzer's range.
void StepFrequency(const KeyContext&, TKivEditButton&, double& value, int rate) {
  StepValueNice(value, rate, 0, false);
  const ModelLimits limits = CurrentModelLimits();
  value = std::clamp(value, limits.minFrequency, limits.maxFrequency);
}

// ---- frequency offset

void FomStatus(const KeyContext&, TKivSpeedButton&) { Range().SetFomState(!Range().FomState); }

void OffsetType(const KeyContext&, TKivSpeedButton& key) {
  Range().SetOffsetType(key.Ordinal());
  ReturnToParentPage(key);
}

template <int port>
double GetFomMultiplier(const KeyContext&, TKivEditButton&) { return Range().GetFomMultiplier(port); }
template <int port>
void SetFomMultiplier(const KeyContext&, TKivEditButton&, double v) { Range().SetFomMultiplier(port, v); }
template <int port>
double GetFomDivider(const KeyContext&, TKivEditButton&) { return Range().GetFomDivider(port); }
template <int port>
void SetFomDivider(const KeyContext&, TKivEditButton&, double v) {
  if (const auto divider = TypedInteger(v, 1, kMaxFomDivider)) Range().SetFomDivider(port, *divider);
}
template <int port>
double GetFomOffset(const KeyContext&, TKivEditButton&) { return Range().GetFomOffset(port); }
template <int port>
void SetFomOffset(const KeyContext&, TKivEditButton&, double v) { Range().SetFomOffset(port, v); }
template <int port>
double GetFomStart(const KeyContext&, TKivEditButton&) { return Range().GetFomPortStart(port); }
template <int port>
void SetFomStart(const KeyContext&, TKivEditButton&, double v) { Range().SetFomPortStart(port, v); }
template <int port>
double GetFomStop(const KeyContext&, TKivEditButton&) { return Range().GetFomPortStop(port); }
template <int port>
void SetFomStop(const KeyContext&, TKivEditButton&, double v) { Range().SetFomPortStop(port, v); }

void FomAdjEnable(const KeyContext&, TKivSpeedButton&) { Range().SetFomAdjEnable(!Range().FomAdjEnabled); }
double GetFomAdjValue(const KeyContext&, TKivEditButton&) { return Range().FomAdjValue; }
void SetFomAdjValue(const KeyContext&, TKivEditButton&, double v) { Range().SetFomAdjValue(v); }

// Source/receivers: which side takes the adjustment; port1/port2: the range keeps exactly one
// port selected, so toggling port 1 alternates between the two.
void AdjustPorts(const KeyContext&, TKivSpeedButton&) {
  TScanRange& range = Range();
  if (range.OffsetType == kOffsetSrcR)
    range.SetFomAdjRcvSrcSelector(range.FomAdjRcvSrcSelector == kFomAdjReceiver ? kFomAdjSource : kFomAdjReceiver);
  else
    range.SetFomAdjPort(0, !range.GetFomAdjPort(0));
}

void FomAdjExecute(const KeyContext&, TKivSpeedButton&) { Channel().ExecuteOffsetAdjust(); }
// The key offers paths 0 and 1 only; path 2 is reached remotely.
void FomAdjPath(const KeyContext&, TKivSpeedButton&) { Range().SetFomAdjPath((Range().FomAdjPath + 1) % 2); }
double GetFomAdjPeriod(const KeyContext&, TKivEditButton&) { return Range().FomAdjPeriod; }
void SetFomAdjPeriod(const KeyContext&, TKivEditButton&, double v) {
  if (const auto seconds = TypedInteger(v, 0, kMaxFomAdjPeriod)) Range().SetFomAdjPeriod(*seconds);
}

// ---- power meter and power calibration

double GetGpibBoard(const KeyContext&, TKivEditButton&) { return Meter().GpibBoard(); }
void SetGpibBoard(const KeyContext&, TKivEditButton&, double v) {
  if (const auto board = TypedInteger(v, 0, kMaxGpibBoard)) Meter().SetGpibBoard(*board);
}
double GetGpibAddress(const KeyContext&, TKivEditButton&) { return Meter().GpibAddress(); }
void SetGpibAddress(const KeyContext&, TKivEditButton&, double v) {
  if (const auto address = TypedInteger(v, 0, kMaxGpibAddress)) Meter().SetGpibAddress(*address);
}

void PowerCalPort(const KeyContext&, TKivSpeedButton&) { Cal().SetPowerCalPort(OtherPort(Cal().Setup().PowerCalPort)); }
void PowerCorrection(const KeyContext&, TKivSpeedButton&) {
  const int port = Cal().Setup().PowerCalPort;
  Range().SetPowerCorrEnabled(port, !Range().GetPowerCorrEnabled(port));
}
// A failed sweep keeps the previous table and sounds the warning; nothing more to tell.
void PowerCal(const KeyContext&, TKivSpeedButton&) { MeasureSourcePowerCal(RequireCalMeasureState(), Channel()); }

// ---- the loss table editor

TLossCompenEdit& LossEditor(const KeyContext& ctx) { return ctx.Main().Cellar().Editors().LossCompenEdit1; }

void LossCompen(const KeyContext&, TKivSpeedButton&) {
  TLossCompen& table = LossTable();
  table.SetEnabled(!table.Enabled);
}
void LossCompenAdd(const KeyContext& ctx, TKivSpeedButton&) { LossTable().AddPoint(LossEditor(ctx).GetCurrentRow()); }
void LossCompenDelete(const KeyContext& ctx, TKivSpeedButton&) { LossTable().DeletePoint(LossEditor(ctx).GetCurrentRow()); }
void LossCompenClearOK(const KeyContext& ctx, TKivSpeedButton&) {
  LossTable().Clear();
  Open(ctx, PageId::bbLossCompenEdit);
}
void LossCompenCancel(const KeyContext& ctx, TKivSpeedButton&) { Open(ctx, PageId::bbLossCompenEdit); }

// The editor stays in the bottom panel while the dialog is open. A file that cannot be written
// or read is reported and leaves the table as it was.
void LossCompenFile(const KeyContext& ctx, bool save) {
  std::optional<std::string> path;
  {
    DetachedPageEvents detached(Page(ctx, PageId::bbLossCompenEdit));
    path = ctx.Main().ChooseKeyFile(save, DataFolder::LossCompensation, kLossFilter, "lct");
  }
  if (!path) return;
  try {
    if (save) LossTable().SaveToFile(*path);
    else LossTable().LoadFromFile(*path);
    SaveHistoryFolder(DataFolder::LossCompensation, *path);
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}
void LossCompenSave(const KeyContext& ctx, TKivSpeedButton&) { LossCompenFile(ctx, true); }
void LossCompenLoad(const KeyContext& ctx, TKivSpeedButton&) { LossCompenFile(ctx, false); }

void LossCompenEditShow(const KeyContext& ctx, TKivButtonBar&) {
  TLossCompenEdit& editor = LossEditor(ctx);
  editor.Fill(&Cal());
  ctx.Main().Cellar().Show(CellarEditor::LossCompenEdit, true);
  editor.Grid().SetFocus();
}
void LossCompenEditHide(const KeyContext& ctx, TKivButtonBar&) { ctx.Main().Cellar().Show(CellarEditor::LossCompenEdit, false); }
void LossCompenEditEnter(const KeyContext& ctx, TKivButtonBar&) {
  if (ctx.Main().Cellar().Panel().Shown(CellarEditor::LossCompenEdit)) LossEditor(ctx).Grid().SetFocus();
}

// ---- receiver calibration

void RcvCalPort(const KeyContext&, TKivSpeedButton&) { Cal().SetRcvCalPort(OtherPort(Cal().Setup().RcvCalPort)); }
void RcvSourcePort(const KeyContext&, TKivSpeedButton&) { Cal().SetRcvSourcePort(OtherPort(Cal().Setup().RcvSourcePort)); }
void RcvCalCorrection(const KeyContext&, TKivSpeedButton&) {
  const int port = Cal().Setup().RcvCalPort;
  Range().SetRcvCorrEnabled(port, !Range().GetRcvCorrEnabled(port));
}

void TestRcvCalSweep(const KeyContext&, TKivSpeedButton&) {
  const TCalData& cal = Cal();
  MeasureTestReceiverCal(RequireCalMeasureState(), Channel(), cal.Setup().RcvCalPort, cal.Setup().RcvSourcePort);
}
void RefRcvCalSweep(const KeyContext&, TKivSpeedButton&) {
  MeasureRefReceiverCal(RequireCalMeasureState(), Channel(), Cal().Setup().RcvCalPort);
}
// The reference sweep follows only a test sweep that stored its table; the wait runs other
// handlers, so the channel and ports are taken again after it.
void BothRcvCalSweeps(const KeyContext& ctx, TKivSpeedButton& key) {
  TestRcvCalSweep(ctx, key);
  CalMeasureState& state = RequireCalMeasureState();
  WaitCalMeasurement(state);
  if (!state.Failed) RefRcvCalSweep(ctx, key);
}

// ---- correction switches and the factory calibration information

void FactoryCalEnabled(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().SetSystemCorrection(!Range().SystemCorrection); }
void RcvCorrection(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().SetRcvCorrection(!Range().RcvCorrection); }
void IfswCorrection(const KeyContext&, TKivSpeedButton&) { Range().SetIfswCorrection(!Range().IfswCorrection); }

void DeviceInfo(const KeyContext& ctx, TKivSpeedButton&) {
  const TDevice* device = ctx.Main().Device();
  if (!device) throw NoAnalyzer();
  ShowFactoryCalInfo(RequiredScanner(), *device);
}

// ---- port extension

void ExtensionsEnable(const KeyContext&, TKivSpeedButton&) { Range().SetPortExtensionsEnabled(!Range().PortExtensionsEnabled); }
template <int port>
double GetExtension(const KeyContext&, TKivEditButton&) { return Range().GetPortExtension(port); }
template <int port>
void SetExtension(const KeyContext&, TKivEditButton&, double v) { Range().SetPortExtension(port, v); }

void AutoPortExtLink(const KeyContext&, TKivSpeedButton&) { Channel().ResetAutoPortExtension(); }

void ExtLossPort(const KeyContext&, TKivSpeedButton&) { Range().SetExtSelectPort(OtherPort(Range().ExtSelectPort)); }
void ExtLoss1Enable(const KeyContext&, TKivSpeedButton&) { Range().SetExtLoss1Enabled(!Range().GetExtLoss1Enabled()); }
void ExtLoss2Enable(const KeyContext&, TKivSpeedButton&) { Range().SetExtLoss2Enabled(!Range().GetExtLoss2Enabled()); }

// A value of the selected port's loss terms: its getter and setter.
template <double (TScanRange::*get)() const, void (TScanRange::*set)(double)>
double GetLossTerm(const KeyContext&, TKivEditButton&) { return (Range().*get)(); }
template <double (TScanRange::*get)() const, void (TScanRange::*set)(double)>
void SetLossTerm(const KeyContext&, TKivEditButton&, double v) { (Range().*set)(v); }
template <double (TScanRange::*get)() const, void (TScanRange::*set)(double)>
void RegisterLossTerm(KeyActionTable& t, KeyAction action, KeyIncrementHandler step) {
  t.SetValue(action, GetLossTerm<get, set>, SetLossTerm<get, set>, step);
}

// "1" and "2" of the port choice take their port from their place on the page.
void AutoExtPort(const KeyContext&, TKivSpeedButton& key) {
  const int port = key.Ordinal();
  Range().SetAutoExtPort(port, !Range().GetAutoExtPort(port));
}

// standard: 0 short, 1 open. "All" measures port 2 only after port 1 succeeded.
template <int standard>
void MeasureAll(const KeyContext&, TKivSpeedButton&) {
  if (Channel().MeasureAutoPortExtension(0, standard)) Channel().MeasureAutoPortExtension(1, standard);
}
template <int port, int standard>
void MeasurePort(const KeyContext&, TKivSpeedButton&) { Channel().MeasureAutoPortExtension(port, standard); }

void AutoExtMethod(const KeyContext&, TKivSpeedButton& key) {
  Range().SetAutoExtMethod(key.Ordinal());
  ReturnToParentPage(key);
}
double GetAutoExtUserStart(const KeyContext&, TKivEditButton&) { return Range().AutoExtUserStart; }
void SetAutoExtUserStart(const KeyContext&, TKivEditButton&, double v) { Range().SetAutoExtUserStart(v); }
double GetAutoExtUserStop(const KeyContext&, TKivEditButton&) { return Range().AutoExtUserStop; }
void SetAutoExtUserStop(const KeyContext&, TKivEditButton&, double v) { Range().SetAutoExtUserStop(v); }
void AutoExtIncludeLoss(const KeyContext&, TKivSpeedButton&) { Range().SetAutoExtIncludeLoss(!Range().AutoExtIncludeLoss); }
void AutoExtAdjustMismatch(const KeyContext&, TKivSpeedButton&) {
  Range().SetAutoExtAdjustMismatch(!Range().AutoExtAdjustMismatch);
}

}  // namespace
}  // namespace offset_power_keys

void RegisterOffsetPowerKeys(KeyActionTable& t) {
  using namespace offset_power_keys;
  t.BeginFeature(KeyFeature::offset_power);
  t.SetClick(A::btFOMStatusClick, FomStatus);
  t.SetClick(A::btOffsetTypePortClick, OffsetType);
  t.SetValue(A::FOMMult1, GetFomMultiplier<0>, SetFomMultiplier<0>, StepFomFactor<int(kMaxFomMultiplier)>);
  t.SetValue(A::FOMMult2, GetFomMultiplier<1>, SetFomMultiplier<1>, StepFomFactor<int(kMaxFomMultiplier)>);
  t.SetValue(A::FOMDiv1, GetFomDivider<0>, SetFomDivider<0>, StepFomFactor<kMaxFomDivider>);
  t.SetValue(A::FOMDiv2, GetFomDivider<1>, SetFomDivider<1>, StepFomFactor<kMaxFomDivider>);
  t.SetValue(A::FOMOffset1, GetFomOffset<0>, SetFomOffset<0>, StepFomOffset);
  t.SetValue(A::FOMOffset2, GetFomOffset<1>, SetFomOffset<1>, StepFomOffset);
  t.SetValue(A::FOMStart1, GetFomStart<0>, SetFomStart<0>, nullptr);
  t.SetValue(A::FOMStart2, GetFomStart<1>, SetFomStart<1>, nullptr);
  t.SetValue(A::FOMStop1, GetFomStop<0>, SetFomStop<0>, nullptr);
  t.SetValue(A::FOMStop2, GetFomStop<1>, SetFomStop<1>, nullptr);
  t.SetClick(A::btFOMAdjEnableClick, FomAdjEnable);
  t.SetValue(A::FOMAdjValue, GetFomAdjValue, SetFomAdjValue, StepByCount);
  t.SetClick(A::btAdjustPortsClick, AdjustPorts);
  t.SetClick(A::btFOMAdjExecuteClick, FomAdjExecute);
  t.SetClick(A::btFOMAdjPathClick, FomAdjPath);
  t.SetValue(A::FOMAdjPeriod, GetFomAdjPeriod, SetFomAdjPeriod, StepByTens);

  t.SetValue(A::PowerMeterGpibBoard, GetGpibBoard, SetGpibBoard, StepByCount);
  t.SetValue(A::PowerMeterGpibAddress, GetGpibAddress, SetGpibAddress, StepByCount);
  t.SetClick(A::btPowerCalPortClick, PowerCalPort);
  t.SetClick(A::btPowerCorrectionClick, PowerCorrection);
  t.SetClick(A::btPowerCalClick, PowerCal);
  t.SetClick(A::btLossCompenClick, LossCompen);
  t.SetClick(A::btLossCompenAddClick, LossCompenAdd);
  t.SetClick(A::btLossCompenDeleteClick, LossCompenDelete);
  t.SetClick(A::btLossCompenSaveClick, LossCompenSave);
  t.SetClick(A::btLossCompenLoadClick, LossCompenLoad);
  t.SetClick(A::btLossCompenClearOKClick, LossCompenClearOK);
  t.SetClick(A::btLossCompenCancelClick, LossCompenCancel);
  t.SetPageEvent(A::bbLossCompenEditShow, LossCompenEditShow);
  t.SetPageEvent(A::bbLossCompenEditHide, LossCompenEditHide);
  t.SetPageEvent(A::bbLossCompenEditEnter, LossCompenEditEnter);

  t.SetClick(A::btRcvCalPortClick, RcvCalPort);
  t.SetClick(A::btRcvSourcePortClick, RcvSourcePort);
  t.SetClick(A::btRcvCalCorrectionClick, RcvCalCorrection);
  t.SetClick(A::btTRcvCalSweepClick, TestRcvCalSweep);
  t.SetClick(A::btRRcvCalSweepClick, RefRcvCalSweep);
  t.SetClick(A::btRTRcvCalSweepClick, BothRcvCalSweeps);

  t.SetClick(A::btFactoryCalEnabledClick, FactoryCalEnabled);
  t.SetClick(A::btRcvCorrectionClick, RcvCorrection);
  t.SetClick(A::btIfswCorrectionClick, IfswCorrection);
  t.SetClick(A::btDeviceInfoClick, DeviceInfo);

  t.SetClick(A::btExtensionsEnableClick, ExtensionsEnable);
  t.SetValue(A::ExtensionPort1, GetExtension<0>, SetExtension<0>, StepPortExtension);
  t.SetValue(A::ExtensionPort2, GetExtension<1>, SetExtension<1>, StepPortExtension);
  t.SetClick(A::btAutoPortExtLinkClick, AutoPortExtLink);
  t.SetClick(A::btExtLossPortClick, ExtLossPort);
  t.SetClick(A::btExtLoss1EnableClick, ExtLoss1Enable);
  t.SetClick(A::btExtLoss2EnableClick, ExtLoss2Enable);
  RegisterLossTerm<&TScanRange::GetExtLoss1, &TScanRange::SetExtLoss1>(t, A::ExtLoss1, StepLoss);
  RegisterLossTerm<&TScanRange::GetExtLoss2, &TScanRange::SetExtLoss2>(t, A::ExtLoss2, StepLoss);
  RegisterLossTerm<&TScanRange::GetExtLossAtDC, &TScanRange::SetExtLossAtDC>(t, A::LossAtDC, StepLoss);
  RegisterLossTerm<&TScanRange::GetExtFreq1, &TScanRange::SetExtFreq1>(t, A::ExtFreq1, StepFrequency);
  RegisterLossTerm<&TScanRange::GetExtFreq2, &TScanRange::SetExtFreq2>(t, A::ExtFreq2, StepFrequency);
  t.SetClick(A::btAutoExtPort1Click, AutoExtPort);
  t.SetClick(A::bbPEMeasShortAllClick, MeasureAll<0>);
  t.SetClick(A::bbPEMeasShort1Click, MeasurePort<0, 0>);
  t.SetClick(A::bbPEMeasShort2Click, MeasurePort<1, 0>);
  t.SetClick(A::bbPEMeasOpenAllClick, MeasureAll<1>);
  t.SetClick(A::bbPEMeasOpen1Click, MeasurePort<0, 1>);
  t.SetClick(A::bbPEMeasOpen2Click, MeasurePort<1, 1>);
  t.SetClick(A::btAutoExtCurrentSpanClick, AutoExtMethod);
  t.SetValue(A::AutoExtUserStart, GetAutoExtUserStart, SetAutoExtUserStart, StepFrequency);
  t.SetValue(A::AutoExtUserStop, GetAutoExtUserStop, SetAutoExtUserStop, StepFrequency);
  t.SetClick(A::btAutoExtIncudeLossClick, AutoExtIncludeLoss);
  t.SetClick(A::btAutoExtAdjMismatchClick, AutoExtAdjustMismatch);
}

}  // namespace orbel
