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
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "calkit/data/loss_compen.h"
#include "calkit/power_meter_cal.h"
#include "calkit/rcv_cal.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/numerics/numeric.h"
#include "link/device.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/model_limits.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "sweep/factory/device_info_texts.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel {
namespace offset_power_keys {
namespace {

using A = KeyAction;

// Pairs of label and pattern separated by bars. The first pair matches the "lct" extension that
// LossCompenFile passes along with it, so the two have to change together.
constexpr const char* kLossFilter = "Loss Compensation Table (*.lct)|*.lct|All files (*.*)|*.*";
// Bound for StepPortExtension, applied to both signs.
constexpr double kMaxPortExtension = 10;  // s, either way
// Bound for StepLoss, which serves the two loss values and the loss at DC.
constexpr double kMaxLoss = 90;           // dB, either way

// The reference belongs to the channel that is active now. Don't keep it across a dialog or a
// wait, where another handler may change the active channel; call this again instead.
TCalData& Cal(const KeyContext& ctx) { return GetTCalData(ctx.ActiveChannel()); }
// Ports are numbered 0 and 1 here, though the keys say 1 and 2. Any number other than 0 leads to
// 0, so the result is a valid port whatever comes in.
int OtherPort(int port) { return port == 0 ? 1 : 0; }

TKivButtonBar& Page(const KeyContext& ctx, PageId id) { return ctx.Main().Controllers().SoftKeys().Pages().Page(id); }
// Brings a page to the front by its identifier, without a key and its parent link;
// ReturnToParentPage is for keys that close their own page.
void Open(const KeyContext& ctx, PageId id) { Page(ctx, id).SetTopmost(true); }

// Gives a reference, so the callers need no null test. Without a meter it throws, which ends the
// handler before anything is read or set; the getters below have no sensible number to return in
// that case.
TPowerMeter& Meter(const KeyContext& ctx) {
  TPowerMeter* meter = ctx.PowerMeter();
  if (!meter) throw PowerMeterMissing();
  return *meter;
}

// The loss table of the power calibration port.
TLossCompen& LossTable(const KeyContext& ctx) {
  // The port is read from the same calibration data that holds the tables. Because of this,
  // switching the port with PowerCalPort also switches the table that every loss key below edits,
  // saves or loads.
  TCalData& cal = Cal(ctx);
  const int port = cal.Setup().PowerCalPort;
  return cal.LossTable(port);
}

// ---- increments

// Multiplier and divider: whole steps, rounded half away from zero, within +-1000.
template <int limit>
void StepFomFactor(const KeyContext&, TKivEditButton&, double& value, int rate) {
  // The sum is rounded first and limited second: with a limit of 1000, 2.5 and one step give 3.5,
  // then 4, and 998 with five steps gives 1003, then 1000. The conversions to double are needed
  // because std::clamp wants its three arguments of one type.
  value = std::clamp(static_cast<double>(RoundSaturated(value + rate)), -double(limit), double(limit));
}

// An offset moves at most by the analyzer's frequency span either way.
void StepFomOffset(const KeyContext&, TKivEditButton&, double& value, int rate) {
  // The value is stepped first and limited afterwards, so a large step ends on the bound. With
  // limits of 1 and 9 GHz the span is 8 GHz, enough to move either end of the range to the other.
  // The clamp needs a span that isn't negative, so maxFrequency must not lie below minFrequency.
  StepValueNice(value, rate, 0, false);
  const ModelLimits limits = CurrentModelLimits();
  const double span = limits.maxFrequency - limits.minFrequency;
  value = std::clamp(value, -span, span);
}

// Has no limits of its own. For the GPIB board and address the setters hold the range: a step down
// from 0 gives -1, which they ignore.
void StepByCount(const KeyContext&, TKivEditButton&, double& value, int rate) { value += rate; }
// Ten units per step, used for the adjustment period: 20 s and three steps give 50 s.
// SetFomAdjPeriod checks the result.
void StepByTens(const KeyContext&, TKivEditButton&, double& value, int rate) { value += 10.0 * rate; }

// The step is chosen for a time axis, unlike the frequency steps, which pass 0 in that place. The
// limit comes last so that the final step can't overshoot it.
void StepPortExtension(const KeyContext&, TKivEditButton&, double& value, int rate) {
  StepValueNice(value, rate, kAxisTime, false);
  value = std::clamp(value, -kMaxPortExtension, kMaxPortExtension);
}

// Losses use a different stepping helper from the other values here, followed by the same kind of
// symmetric limit. A gain is a negative loss, hence both signs.
void StepLoss(const KeyContext&, TKivEditButton&, double& value, int rate) {
  RoundToStepKept(value, rate);
  value = std::clamp(value, -kMaxLoss, kMaxLoss);
}

// Loss frequencies and the automatic extension's user span: within the analyzer's range.
void StepFrequency(const KeyContext&, TKivEditButton&, double& value, int rate) {
  // The limits are asked for on each step instead of being kept, so they are those of the present
  // analyzer model. Unlike an offset, the result is an absolute frequency and so is held between
  // the two ends, not within a span around zero.
  StepValueNice(value, rate, 0, false);
  const ModelLimits limits = CurrentModelLimits();
  value = std::clamp(value, limits.minFrequency, limits.maxFrequency);
}

// ---- frequency offset

void FomStatus(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Raw().SetFomState(!ctx.Range().Raw().FomState); }

// The key's place on the page is the type number. AdjustPorts compares this stored type with
// kOffsetSrcR, so the key order has to match those constants.
void OffsetType(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.Range().Raw().SetOffsetType(key.Ordinal());
  ReturnToParentPage(key);
}

// A handler has no argument for the port, so the port is a template argument and each port gets a
// function of its own. Port 0 belongs to the keys ending in 1 and port 1 to those ending in 2. The
// divider, offset, start and stop below follow the same pattern.
template <int port>
double GetFomMultiplier(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Raw().GetFomMultiplier(port); }
template <int port>
void SetFomMultiplier(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Raw().SetFomMultiplier(port, v); }
template <int port>
double GetFomDivider(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Raw().GetFomDivider(port); }
template <int port>
void SetFomDivider(const KeyContext& ctx, TKivEditButton&, double v) {
  // A divider must be a whole number from 1 up, so a 0 can't get through to divide by. An entry
  // that TypedInteger refuses leaves the old divider, and so does a step down from 1. The
  // multiplier has no such test and goes to the range as a double.
  if (const auto divider = TypedInteger(v, 1, kMaxFomDivider)) ctx.Range().Raw().SetFomDivider(port, *divider);
}
template <int port>
double GetFomOffset(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Raw().GetFomOffset(port); }
template <int port>
void SetFomOffset(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Raw().SetFomOffset(port, v); }
// Start and stop are the frequencies of one port, a second way to describe what multiplier,
// divider and offset express. The range does the conversion; nothing is computed here.
template <int port>
double GetFomStart(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Raw().GetFomPortStart(port); }
template <int port>
void SetFomStart(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Raw().SetFomPortStart(port, v); }
template <int port>
double GetFomStop(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Raw().GetFomPortStop(port); }
template <int port>
void SetFomStop(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Raw().SetFomPortStop(port, v); }

// Only switches the adjustment on or off; its value, port and path stay as they are. FomAdjExecute
// is what starts an adjustment by hand.
void FomAdjEnable(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Raw().SetFomAdjEnable(!ctx.Range().Raw().FomAdjEnabled); }
double GetFomAdjValue(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Raw().FomAdjValue; }
void SetFomAdjValue(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Raw().SetFomAdjValue(v); }

// Source/receivers: which side takes the adjustment; port1/port2: the range keeps exactly one
// port selected, so toggling port 1 alternates between the two.
void AdjustPorts(const KeyContext& ctx, TKivSpeedButton&) {
  TScanRange& range = ctx.Range();
  // The range is held by one reference so that the type tested and the setting changed belong
  // together. With the source/receivers type the selector flips, and any value other than the
  // receiver leads to the receiver. With the other type, port 0 is inverted: if it was selected,
  // the selection passes to port 1.
  if (range.Raw().OffsetType == kOffsetSrcR)
    range.Raw().SetFomAdjRcvSrcSelector(range.Raw().FomAdjRcvSrcSelector == kFomAdjReceiver ? kFomAdjSource : kFomAdjReceiver);
  else
    range.Raw().SetFomAdjPort(0, !range.Raw().GetFomAdjPort(0));
}

// Works on the channel, not on its range like the settings around it, because the adjustment has
// to measure.
void FomAdjExecute(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveChannel().ExecuteOffsetAdjust(); }
// The key offers paths 0 and 1 only; path 2 is reached remotely.
void FomAdjPath(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Raw().SetFomAdjPath((ctx.Range().Raw().FomAdjPath + 1) % 2); }
double GetFomAdjPeriod(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Raw().FomAdjPeriod; }
// The period is whole seconds, and 0 is allowed. An entry outside the range leaves the present
// period.
void SetFomAdjPeriod(const KeyContext& ctx, TKivEditButton&, double v) {
  if (const auto seconds = TypedInteger(v, 0, kMaxFomAdjPeriod)) ctx.Range().Raw().SetFomAdjPeriod(*seconds);
}

// ---- power meter and power calibration

double GetGpibBoard(const KeyContext& ctx, TKivEditButton&) { return Meter(ctx).GpibBoard(); }
// The entry is checked before the meter is asked for, so a number out of range is ignored even
// when there is no meter. With a number in range and no meter, Meter throws.
void SetGpibBoard(const KeyContext& ctx, TKivEditButton&, double v) {
  if (const auto board = TypedInteger(v, 0, kMaxGpibBoard)) Meter(ctx).SetGpibBoard(*board);
}
double GetGpibAddress(const KeyContext& ctx, TKivEditButton&) { return Meter(ctx).GpibAddress(); }
// Same order as the board: check first, meter second.
void SetGpibAddress(const KeyContext& ctx, TKivEditButton&, double v) {
  if (const auto address = TypedInteger(v, 0, kMaxGpibAddress)) Meter(ctx).SetGpibAddress(*address);
}

// Besides the port to calibrate, this changes what PowerCorrection and the loss table keys act on,
// as they all read PowerCalPort when pressed.
void PowerCalPort(const KeyContext& ctx, TKivSpeedButton&) { Cal(ctx).SetPowerCalPort(OtherPort(Cal(ctx).Setup().PowerCalPort)); }
void PowerCorrection(const KeyContext& ctx, TKivSpeedButton&) {
  // The port is read once and used for both the query and the change, so the inverted state goes
  // back to the port it came from. The other port's correction is untouched.
  const int port = Cal(ctx).Setup().PowerCalPort;
  ctx.Range().SetPowerCorrEnabled(port, !ctx.Range().GetPowerCorrEnabled(port));
}
// A failed sweep keeps the previous table and sounds the warning; nothing more to tell.
void PowerCal(const KeyContext& ctx, TKivSpeedButton&) { MeasureSourcePowerCal(ctx.CalMeasure(), ctx.ActiveChannel()); }

// ---- the loss table editor

TLossCompenEdit& LossEditor(const KeyContext& ctx) { return ctx.Main().Controllers().Cellar().Editors().LossCompenEdit1; }

// Switches the use of the table for the power calibration port; its points stay, so it can be
// switched on again without a reload.
void LossCompen(const KeyContext& ctx, TKivSpeedButton&) {
  TLossCompen& table = LossTable(ctx);
  table.SetEnabled(!table.Enabled);
}
// The table comes from the calibration port and the row from the editor in the bottom panel, so
// this relies on the editor showing that same table. Delete takes its row in the same way.
void LossCompenAdd(const KeyContext& ctx, TKivSpeedButton&) { LossTable(ctx).AddPoint(LossEditor(ctx).GetCurrentRow()); }
void LossCompenDelete(const KeyContext& ctx, TKivSpeedButton&) { LossTable(ctx).DeletePoint(LossEditor(ctx).GetCurrentRow()); }
// Runs after the user has confirmed. It clears the table before going back, so the editing page
// opens on the empty table. Cancel makes the same page change without touching the table.
void LossCompenClearOK(const KeyContext& ctx, TKivSpeedButton&) {
  LossTable(ctx).Clear();
  Open(ctx, PageId::bbLossCompenEdit);
}
void LossCompenCancel(const KeyContext& ctx, TKivSpeedButton&) { Open(ctx, PageId::bbLossCompenEdit); }

// The editor stays in the bottom panel while the dialog is open. A file that cannot be written
// or read is reported and leaves the table as it was.
void LossCompenFile(const KeyContext& ctx, bool save) {
  // Declared outside the block because the path is needed after the detachment has ended.
  std::optional<std::string> path;
  {
    // Opening the dialog could otherwise raise the page's hide and show events and so close the
    // editor. The block ends the detachment as soon as the dialog returns, and the page reacts
    // normally again while the file is read or written.
    DetachedPageEvents detached(Page(ctx, PageId::bbLossCompenEdit));
    path = ctx.Main().Files().Choose(save, DataFolder::LossCompensation, kLossFilter, "lct");
  }
  // No path means that the dialog was cancelled: nothing is read, written or remembered.
  if (!path) return;
  // LossTable is called after the dialog, so the file goes to the table of the channel and port
  // active now. The folder is remembered last: if saving or loading throws, that line is skipped
  // and the dialog's previous folder is kept.
  try {
    if (save) LossTable(ctx).SaveToFile(*path);
    else LossTable(ctx).LoadFromFile(*path);
    SaveHistoryFolder(DataFolder::LossCompensation, *path);
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}
void LossCompenSave(const KeyContext& ctx, TKivSpeedButton&) { LossCompenFile(ctx, true); }
void LossCompenLoad(const KeyContext& ctx, TKivSpeedButton&) { LossCompenFile(ctx, false); }

// The order matters: the editor is filled before it appears, so no old rows are seen, and the grid
// gets the focus last, once it is on screen.
void LossCompenEditShow(const KeyContext& ctx, TKivButtonBar&) {
  TLossCompenEdit& editor = LossEditor(ctx);
  editor.Fill(&Cal(ctx));
  ctx.Main().Controllers().Cellar().Show(CellarEditor::LossCompenEdit, true);
  editor.Grid().SetFocus();
}
void LossCompenEditHide(const KeyContext& ctx, TKivButtonBar&) { ctx.Main().Controllers().Cellar().Show(CellarEditor::LossCompenEdit, false); }
// Unlike LossCompenEditShow it neither fills nor shows the editor. The test keeps the focus from
// going to a grid that the panel isn't displaying.
void LossCompenEditEnter(const KeyContext& ctx, TKivButtonBar&) {
  if (ctx.Main().Controllers().Cellar().Panel().Shown(CellarEditor::LossCompenEdit)) LossEditor(ctx).Grid().SetFocus();
}

// ---- receiver calibration

void RcvCalPort(const KeyContext& ctx, TKivSpeedButton&) { Cal(ctx).SetRcvCalPort(OtherPort(Cal(ctx).Setup().RcvCalPort)); }
// The source port is set apart from the receiver port, so the test receiver can be calibrated with
// the signal from either port. The reference sweep doesn't use this setting.
void RcvSourcePort(const KeyContext& ctx, TKivSpeedButton&) { Cal(ctx).SetRcvSourcePort(OtherPort(Cal(ctx).Setup().RcvSourcePort)); }
// Follows the receiver calibration port as PowerCorrection follows the power calibration port,
// with one read of the port for both the query and the change.
void RcvCalCorrection(const KeyContext& ctx, TKivSpeedButton&) {
  const int port = Cal(ctx).Setup().RcvCalPort;
  ctx.Range().SetRcvCorrEnabled(port, !ctx.Range().GetRcvCorrEnabled(port));
}

// Both ports are read from the same calibration data and passed on as numbers, so a later press of
// the port keys doesn't alter the arguments of this sweep.
void TestRcvCalSweep(const KeyContext& ctx, TKivSpeedButton&) {
  const TCalData& cal = Cal(ctx);
  MeasureTestReceiverCal(ctx.CalMeasure(), ctx.ActiveChannel(), cal.Setup().RcvCalPort, cal.Setup().RcvSourcePort);
}
// Takes one port only: a reference receiver measures the signal of its own port's source, so there
// is no separate source to choose.
void RefRcvCalSweep(const KeyContext& ctx, TKivSpeedButton&) {
  MeasureRefReceiverCal(ctx.CalMeasure(), ctx.ActiveChannel(), Cal(ctx).Setup().RcvCalPort);
}
// The reference sweep follows only a test sweep that stored its table; the wait runs other
// handlers, so the channel and ports are taken again after it.
void BothRcvCalSweeps(const KeyContext& ctx, TKivSpeedButton& key) {
  TestRcvCalSweep(ctx, key);
  // Taken before the wait and read after it, so that Failed is the outcome of the same measurement
  // state that was waited for.
  CalMeasureState& state = ctx.CalMeasure();
  // The sweep call alone doesn't mean the sweep is finished. Without this wait Failed would be
  // read too early and the reference sweep would start on top of the test sweep.
  WaitCalMeasurement(state);
  if (!state.Failed) RefRcvCalSweep(ctx, key);
}

// ---- correction switches and the factory calibration information

void FactoryCalEnabled(const KeyContext& ctx, TKivSpeedButton&) {
  // The new state is the inverse of the active channel's and goes to all channels, which also
  // brings them into line: with the active channel on and another one off, both end up off.
  // RcvCorrection does the same.
  SetSystemCorrectionOfAllChannels(ctx.Channels(), !ctx.Range().Raw().SystemCorrection);
}
void RcvCorrection(const KeyContext& ctx, TKivSpeedButton&) {
  SetRcvCorrectionOfAllChannels(ctx.Channels(), !ctx.Range().Raw().RcvCorrection);
}
// In contrast to the two switches above, this one changes the active channel's range alone.
void IfswCorrection(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Raw().SetIfswCorrection(!ctx.Range().Raw().IfswCorrection); }

void DeviceInfo(const KeyContext& ctx, TKivSpeedButton&) {
  // The device is tested first, so a missing analyzer is reported as NoAnalyzer before the engine
  // is asked for.
  const TDevice* device = ctx.Main().Modules().device;
  if (!device) throw NoAnalyzer();
  ShowFactoryCalInfo(ctx.RequiredEngine(), *device);
}

// ---- port extension

void ExtensionsEnable(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().SetPortExtensionsEnabled(!ctx.Range().Switches().PortExtensionsEnabled); }
// One function for each port, as with the offset keys: <0> serves ExtensionPort1 and <1> serves
// ExtensionPort2. The value is in seconds.
template <int port>
double GetExtension(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().GetPortExtension(port); }
template <int port>
void SetExtension(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().SetPortExtension(port, v); }

// Discards the active channel's automatic extension state, so that the measurements started from
// the short and open keys begin afresh.
void AutoPortExtLink(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveChannel().ResetAutoPortExtension(); }

// Chooses the port that the loss keys below show and change. Their getters and setters take no
// port, so after this press the same keys stand for the other port's values.
void ExtLossPort(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().SetExtSelectPort(OtherPort(ctx.Range().Fixture().ExtSelectPort)); }
void ExtLoss1Enable(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().SetExtLoss1Enabled(!ctx.Range().GetExtLoss1Enabled()); }
void ExtLoss2Enable(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().SetExtLoss2Enabled(!ctx.Range().GetExtLoss2Enabled()); }

// A value of the selected port's loss terms: its getter and setter.
template <double (TScanRange::*get)() const, void (TScanRange::*set)(double)>
double GetLossTerm(const KeyContext& ctx, TKivEditButton&) { return (ctx.Range().*get)(); }
// The member pointers are template arguments, so each pair yields plain functions that fit the
// handler table and carry no data. The parentheses around the member access are required, since
// the call would otherwise bind first.
template <double (TScanRange::*get)() const, void (TScanRange::*set)(double)>
void SetLossTerm(const KeyContext& ctx, TKivEditButton&, double v) { (ctx.Range().*set)(v); }
// Names the getter and setter once and enters both halves together, so a key can't end up reading
// one term and writing another. The step function is passed in because the terms are of two kinds,
// losses and frequencies.
template <double (TScanRange::*get)() const, void (TScanRange::*set)(double)>
void RegisterLossTerm(KeyActionTable& t, KeyAction action, KeyIncrementHandler step) {
  t.SetValue(action, GetLossTerm<get, set>, SetLossTerm<get, set>, step);
}

// "1" and "2" of the port choice take their port from their place on the page.
void AutoExtPort(const KeyContext& ctx, TKivSpeedButton& key) {
  // The index is read once for the query and the change, so the key inverts its own port's choice.
  const int port = key.Ordinal();
  ctx.Range().SetAutoExtPort(port, !ctx.Range().GetAutoExtPort(port));
}

// standard: 0 short, 1 open. "All" measures port 2 only after port 1 succeeded.
template <int standard>
void MeasureAll(const KeyContext& ctx, TKivSpeedButton&) {
  // The && gives the order and the stop: port 0 is measured first, and if it returns false the
  // call for port 1 isn't made.
  if (ctx.ActiveChannel().MeasureAutoPortExtension(0, standard)) ctx.ActiveChannel().MeasureAutoPortExtension(1, standard);
}
// Measures a single port. The result isn't needed, as no second measurement depends on it.
template <int port, int standard>
void MeasurePort(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveChannel().MeasureAutoPortExtension(port, standard); }

// The key's place on the page is the method number, so the keys must stay in the order of those
// numbers. The choice closes the page.
void AutoExtMethod(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.Range().SetAutoExtMethod(key.Ordinal());
  ReturnToParentPage(key);
}
double GetAutoExtUserStart(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().GetAutoExtUserStart(); }
// Typed frequencies go to the range as they are; the limits in StepFrequency apply to steps.
void SetAutoExtUserStart(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().SetAutoExtUserStart(v); }
double GetAutoExtUserStop(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().GetAutoExtUserStop(); }
void SetAutoExtUserStop(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().SetAutoExtUserStop(v); }
void AutoExtIncludeLoss(const KeyContext& ctx, TKivSpeedButton&) {
  ctx.Range().SetAutoExtIncludeLoss(!ctx.Range().GetAutoExtIncludeLoss());
}
void AutoExtAdjustMismatch(const KeyContext& ctx, TKivSpeedButton&) {
  ctx.Range().SetAutoExtAdjustMismatch(!ctx.Range().GetAutoExtAdjustMismatch());
}

}  // namespace
}  // namespace offset_power_keys

// Ties the handlers above to their action names. In the template arguments ports and standards
// count from 0, while the action names count ports from 1, so a key ending in 1 is given <0>.
void RegisterOffsetPowerKeys(KeyActionTable& t) {
  using namespace offset_power_keys;
  t.BeginFeature(KeyFeature::offset_power);
  t.SetClick(A::btFOMStatusClick, FomStatus);
  t.SetClick(A::btOffsetTypePortClick, OffsetType);
  // The step limit is an int template parameter, so the multiplier's limit is converted
  // explicitly; the divider's limit fits without that.
  t.SetValue(A::FOMMult1, GetFomMultiplier<0>, SetFomMultiplier<0>, StepFomFactor<int(kMaxFomMultiplier)>);
  t.SetValue(A::FOMMult2, GetFomMultiplier<1>, SetFomMultiplier<1>, StepFomFactor<int(kMaxFomMultiplier)>);
  t.SetValue(A::FOMDiv1, GetFomDivider<0>, SetFomDivider<0>, StepFomFactor<kMaxFomDivider>);
  t.SetValue(A::FOMDiv2, GetFomDivider<1>, SetFomDivider<1>, StepFomFactor<kMaxFomDivider>);
  t.SetValue(A::FOMOffset1, GetFomOffset<0>, SetFomOffset<0>, StepFomOffset);
  t.SetValue(A::FOMOffset2, GetFomOffset<1>, SetFomOffset<1>, StepFomOffset);
  // Start and stop have no step function, so no stepping is defined for them here; the value is
  // entered directly.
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
  // Show fills and opens the editor, Hide closes it and Enter restores the focus. LossCompenFile
  // suspends these events while its dialog is open.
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
  // Loss values step with StepLoss and the frequencies they apply to with StepFrequency. All five
  // act on the port chosen by ExtLossPort.
  RegisterLossTerm<&TScanRange::GetExtLoss1, &TScanRange::SetExtLoss1>(t, A::ExtLoss1, StepLoss);
  RegisterLossTerm<&TScanRange::GetExtLoss2, &TScanRange::SetExtLoss2>(t, A::ExtLoss2, StepLoss);
  RegisterLossTerm<&TScanRange::GetExtLossAtDC, &TScanRange::SetExtLossAtDC>(t, A::LossAtDC, StepLoss);
  RegisterLossTerm<&TScanRange::GetExtFreq1, &TScanRange::SetExtFreq1>(t, A::ExtFreq1, StepFrequency);
  RegisterLossTerm<&TScanRange::GetExtFreq2, &TScanRange::SetExtFreq2>(t, A::ExtFreq2, StepFrequency);
  t.SetClick(A::btAutoExtPort1Click, AutoExtPort);
  // MeasureAll takes the standard alone; MeasurePort takes the port first and the standard second.
  // So <1, 0> is a short on port 2 and <0, 1> an open on port 1; swapping the two arguments would
  // still compile.
  t.SetClick(A::bbPEMeasShortAllClick, MeasureAll<0>);
  t.SetClick(A::bbPEMeasShort1Click, MeasurePort<0, 0>);
  t.SetClick(A::bbPEMeasShort2Click, MeasurePort<1, 0>);
  t.SetClick(A::bbPEMeasOpenAllClick, MeasureAll<1>);
  t.SetClick(A::bbPEMeasOpen1Click, MeasurePort<0, 1>);
  t.SetClick(A::bbPEMeasOpen2Click, MeasurePort<1, 1>);
  // One action covers the choice of methods, told apart by the key's place on the page.
  t.SetClick(A::btAutoExtCurrentSpanClick, AutoExtMethod);
  t.SetValue(A::AutoExtUserStart, GetAutoExtUserStart, SetAutoExtUserStart, StepFrequency);
  t.SetValue(A::AutoExtUserStop, GetAutoExtUserStop, SetAutoExtUserStop, StepFrequency);
  t.SetClick(A::btAutoExtIncudeLossClick, AutoExtIncludeLoss);
  t.SetClick(A::btAutoExtAdjMismatchClick, AutoExtAdjustMismatch);
}

}  // namespace orbel
