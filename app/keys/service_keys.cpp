// The service, frequency extender and fixture simulator keys: the service object's settings and
// procedures (the same ones the SERVice commands reach), the engine's VCO calibration, the test
// report forms, the device's extender drive, the active scan range's fixture simulator, the
// about box and the return to local control. Toggles hand on the negation, radio pages their
// key's position, file keys the path the dialog gives.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/form_hooks.h"
#include "app/keys/key_actions.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/value_conversion.h"
#include "app/keys/value_stepping.h"
#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/files/folder_history.h"
#include "instrument/service_access.h"
#include "link/device.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/synth/engine_synt_7614.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synth_model.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
// Named, so that a unity build joining other key files keeps these helpers apart.
namespace service_keys {
namespace {

// Each filter pairs a label with a pattern, separated by bars. The two-port filter serves both
// directions: adapter files are saved and loaded with it, and fixture networks are loaded with it.
constexpr const char* kTwoPortFilter = "2-Port Touchstone files (*.s2p)|*.s2p|All files (*.*)|*.*";
constexpr const char* kPerfReportFilter = "Performance Test Files (*.prf)|*.prf|All files (*.*)|*.*";
constexpr const char* kFactoryReportFilter = "Factory Test Files (*.fct)|*.fct|All files (*.*)|*.*";
// The family whose synthesizer keeps VCO calibration tables and whose manual VCO modes need
// the channel prepared.
constexpr int kVcoTablesFamily = 23;

// Reads the adjustments afresh on each call, so a toggle negates the value in force when the key
// is pressed and not one remembered by the key.
const ServiceAdjustments& Settings(const KeyContext& ctx) { return ctx.Service().Adjustments(); }
TDevice& Device() { return TDevice::Instance(); }

// Turns an absent power meter into a NoPowerMeter exception, so the handlers below can work with a
// reference and need no null test of their own.
TPowerMeter& PowerMeter(const KeyContext& ctx) {
  TPowerMeter* meter = ctx.PowerMeter();
  if (!meter) throw NoPowerMeter();
  return *meter;
}

TKivButtonBar& Page(const KeyContext& ctx, PageId id) { return ctx.Main().Controllers().SoftKeys().Pages().Page(id); }
// The full calibration pages return to the page given once their calibration is done.
void ReturnCalPagesTo(const KeyContext& ctx, PageId to, bool bothPages) {
  // A link stays as set until another call replaces it, so a flow that redirects these pages needs
  // a later step that leads them back. With bothPages false, the link of bbF2 is left untouched.
  Page(ctx, PageId::bbF1).TopButton().SetLink(&Page(ctx, to));
  if (bothPages) Page(ctx, PageId::bbF2).TopButton().SetLink(&Page(ctx, to));
}

// ---- toggles, port switches and procedures of the service object

template <bool ServiceAdjustments::*Field, void (ServiceAccess::*Setter)(bool)>
void ServiceToggle(const KeyContext& ctx, TKivSpeedButton&) {
  (ctx.Service().*Setter)(!(Settings(ctx).*Field));
}

// Hands on the current number plus one: with the setting at 1 the setter receives 2. Nothing is
// wrapped or limited here, so what follows the last port is decided by the setter.
template <int ServiceAdjustments::*Field, void (ServiceAccess::*Setter)(int)>
void ServicePortSwitch(const KeyContext& ctx, TKivSpeedButton&) {
  (ctx.Service().*Setter)(Settings(ctx).*Field + 1);
}

// A procedure's result (how its dialog ended) is the dialog's own business here.
template <auto Procedure>
void ServiceProcedure(const KeyContext& ctx, TKivSpeedButton&) {
  (ctx.Service().*Procedure)();
}

// ---- value keys of the service object

template <int ServiceAdjustments::*Field>
double ServiceIntGet(const KeyContext& ctx, TKivEditButton&) {
  // An int widens to double without loss, so the key shows exactly the stored setting.
  return Settings(ctx).*Field;
}
// Same scheme as the integer getter, kept apart because the type of the member pointer is part of
// the template's signature.
template <double ServiceAdjustments::*Field>
double ServiceDoubleGet(const KeyContext& ctx, TKivEditButton&) {
  return Settings(ctx).*Field;
}

// The setters clamp where their setting has a range; the typed value is first held to it so
// that the conversion is defined.
template <void (ServiceAccess::*Setter)(int), int Lo = std::numeric_limits<int>::min(),
          int Hi = std::numeric_limits<int>::max()>
void ServiceIntSet(const KeyContext& ctx, TKivEditButton&, double value) {
  // An empty result means the typed value gave no integer. The setter is then not called and the
  // setting keeps its old value.
  if (const std::optional<int> v = TypedInteger<int>(value, Lo, Hi)) (ctx.Service().*Setter)(*v);
}
template <void (ServiceAccess::*Setter)(double)>
void ServiceDoubleSet(const KeyContext& ctx, TKivEditButton&, double value) {
  // A NaN compares false with everything and would slip through ordinary range tests, so it is
  // dropped before the setter sees it.
  if (!std::isnan(value)) (ctx.Service().*Setter)(value);
}

// One step of the given size per step count.
template <int Tenths>
void StepBy(const KeyContext&, TKivEditButton&, double& value, int rate) {
  // The step is given in tenths because a whole number can serve as a template argument. The
  // product is formed first and then divided by 10.0, which keeps the fraction: Tenths 5 at rate 3
  // gives 15 / 10.0 = 1.5, and Tenths 100 at rate 1 gives 10. A negative rate gives a negative
  // step.
  RoundToStepKept(value, rate * Tenths / 10.0);
}
// A separate function because a hundredth is finer than the tenths StepBy can express. Rate 2
// moves the value by 0.02.
void StepByHundredths(const KeyContext&, TKivEditButton&, double& value, int rate) { RoundToStepKept(value, rate * 0.01); }

// ---- factory and adapter calibrations

void btFactoryF1CalClick(const KeyContext& ctx, TKivSpeedButton&) {
  // Starts the system calibration and then makes both full calibration pages return to bbPortCal.
  // WriteSystemCalClick points them back to bbCalibration, so the two handlers form a pair.
  ctx.Service().BeginSystemCal();
  ReturnCalPagesTo(ctx, PageId::bbPortCal, true);
}
// One handler for the one-port and the two-port write, chosen by the template argument.
template <void (ServiceAccess::*Write)()>
void WriteSystemCalClick(const KeyContext& ctx, TKivSpeedButton&) {
  (ctx.Service().*Write)();
  // Undoes the redirection made when the system calibration began. It runs after the write, so if
  // the write throws, the pages still lead to bbPortCal.
  ReturnCalPagesTo(ctx, PageId::bbCalibration, true);
}

// Redirects bbF1 alone, unlike the system calibration, which redirects both pages. The way back is
// restored when the title key of the adapter page is used.
void btAdapterCalibrateClick(const KeyContext& ctx, TKivSpeedButton&) {
  ctx.Service().BeginAdapterCal();
  ReturnCalPagesTo(ctx, PageId::bbAdapterMeasure, false);
}
// Leaving the adapter page is what ends the adapter calibration. The link of bbF1 goes back to
// bbCalibration here, matching the single page that btAdapterCalibrateClick changed.
void bbAdapterMeasureTopButtonClick(const KeyContext& ctx, TKivButtonBar&) {
  ctx.Service().EndAdapterCal();
  ReturnCalPagesTo(ctx, PageId::bbCalibration, false);
}
// The first argument of Choose is true for a file to be written and false, in the handlers that
// load, for one to be read. Cancelling returns before anything is saved. The folder is remembered
// after the save, so a save that throws leaves the folder history as it was.
void btAdapterApplySaveClick(const KeyContext& ctx, TKivSpeedButton&) {
  const std::optional<std::string> path = ctx.Main().Files().Choose(true, DataFolder::Fixture, kTwoPortFilter, "s2p");
  if (!path) return;
  ctx.Service().SaveAdapterFile(*path);
  SaveHistoryFolder(DataFolder::Fixture, *path);
}

// Needs a power meter: without one the lookup throws and no state changes.
void btPowerAdapterClick(const KeyContext& ctx, TKivSpeedButton&) {
  TPowerMeter& meter = PowerMeter(ctx);
  meter.SetAdapterEnabled(!meter.AdapterEnabled());
}
void btPowerAdapterFileClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The meter is looked up before the dialog opens, so a user without a meter gets the error at
  // once instead of after choosing a file.
  TPowerMeter& meter = PowerMeter(ctx);
  const std::optional<std::string> path = ctx.Main().Files().Choose(false, DataFolder::Touchstone, kTwoPortFilter, nullptr);
  if (!path) return;
  meter.LoadAdapterFile(*path);
  SaveHistoryFolder(DataFolder::Touchstone, *path);
}

// ---- VCO calibration

void btVCOCalibrateAutoClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The alignment runs first and the engine is restarted after it. An alignment that throws
  // therefore leaves the engine without a restart.
  ctx.Main().Controllers().ServiceKeys().RunFrequencyAlignment();
  ctx.RequiredEngine().Restart();
}

// The tables are cleared only for the family that has them, and only when the engine yields this
// kind of synthesizer; a null pointer skips the reset. The sweeps of the channels are rebuilt in
// either case, whatever the family.
void btVCOCalibrateResetClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (Device().HardwareFamily == kVcoTablesFamily)
    if (TSynt7614* synt = EngineSynt7614(ctx.Engine())) synt->ResetVcoCalTables();
  RebuildAllSweeps(ctx.Channels());
}

// The manual RF (1) and LO (2) modes of family 23 look at the synthesizer through three
// receivers of the active channel, over the band the VCO covers.
void PrepareVcoManualChannel(const KeyContext& ctx, int mode) {
  // One row per trace: what is measured, the two indexes that go with it, and the scale per
  // division. The scales differ because each row sets its own display range.
  struct TraceRow {
    int kind, receive, source;
    double scale;
  };
  const TraceRow rows[] = {{kMeasTestWave, 0, 0, 20}, {kMeasTestWave, 1, 0, 1}, {kMeasRefWave, 0, 0, 50}};
  constexpr int kFormatReal = 6, kFormatImaginary = 7;
  TChannel& channel = ctx.ActiveChannel();
  // The loop below needs traces 0 to 2 to exist. The count is raised when it is too small but
  // never lowered, so a channel with five traces keeps them, and traces 3 and 4 are not altered.
  if (channel.TraceCount() < 3) channel.SetTraceCount(3);
  for (int i = 0; i < 3; ++i) {
    TTrace& trace = AsTrace(channel.Trace(i));
    const TraceRow& r = rows[i];
    trace.SetMeasParameter(r.kind, r.receive, r.source);
    // Mode 1 shows the imaginary part and any other mode the real part. Callers keep mode 0 out,
    // so in practice the second case is the LO mode.
    trace.Scales().SetFormat(mode == 1 ? kFormatImaginary : kFormatReal);
    trace.Scales().SetScaleDiv(r.scale);
    // Reference position and reference value are both zero, so the three traces share one zero
    // line although their scales differ.
    trace.SetRefPosition(0);
    trace.Scales().SetRefValue(0);
  }
  // Read from the device on each preparation, since the LO mode's limits depend on it.
  const double ifFrequency = Device().IfFrequency;
  TScanRange& range = ctx.Range();
  // The LO mode shifts the band down by the intermediate frequency. With an intermediate frequency
  // of 1e6, the start is 7.5e9 - 999999 = 7499000001 and the stop is 14999000000; adding 1e6 back
  // gives 7500000001 to 15e9. Mode 1 runs from 7.5e9 to 14999999999. Both modes therefore span the
  // same width, 7.5e9 - 1.
  range.Plan().SetSweepStart(mode == 1 ? 7.5e9 : 7.5e9 - (ifFrequency - 1));
  range.Plan().SetSweepStop(mode == 1 ? 15e9 - 1 : 15e9 - ifFrequency);
  range.Plan().SetPointDelay(0.001);
  range.Plan().SetPoints(2500);
  range.Plan().SetIFBW(1e6);
  // The direction is a setting of the raw range and not of the sweep plan, hence the different
  // accessor.
  range.Raw().SetReverseSweep(true);
}

// The key's place in its radio group is the mode itself, so reordering the keys on the page would
// change their meaning. The channel is prepared before the engine changes mode. Mode 0 and the
// other families skip the preparation and only pass the mode on.
void btVCOCalibrate1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  const int mode = key.Ordinal();
  if (mode != 0 && Device().HardwareFamily == kVcoTablesFamily) PrepareVcoManualChannel(ctx, mode);
  ctx.RequiredEngine().SetVcoCalMode(mode);
}

// Gives null when there is no engine, so the VCO number key can be shown and edited through the
// two helpers below without requiring one.
TSynthModel* EngineModel(const KeyContext& ctx) {
  TScanner* engine = ctx.Engine();
  return engine ? engine->Model() : nullptr;
}
double VCOCalNumGet(const KeyContext& ctx, TKivEditButton&) { return GetSelectedVco(EngineModel(ctx)); }
void VCOCalNumSet(const KeyContext& ctx, TKivEditButton&, double value) {
  // A false result ends the handler: neither the sweep plan nor the view is touched. After a
  // change, the plan is marked as changed and a refresh is requested.
  if (!SetSelectedVco(EngineModel(ctx), value)) return;
  ctx.Range().Plan().PlanChanged(true);
  ctx.Main().Controllers().ViewClock().RequestRefresh();
}
// VCO numbers are whole, so the rate is added directly: 5 at rate 3 becomes 8. No limit is applied
// here.
void VCOCalNumIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { value += rate; }

// ---- test reports

void btPerfTypeClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().ServiceKeys().SetPerformanceTestType(!ctx.Main().Controllers().ServiceKeys().PerfTestPrimary()); }

// The report kind chosen on the "Performance Test" page.
bool PerfPrimary(const KeyContext& ctx) { return ctx.Main().Controllers().ServiceKeys().PerfTestPrimary(); }

// The chosen report file's form; the file's folder is kept for the next choice.
void OpenReport(const KeyContext& ctx, const char* form, const char* filter) {
  // A cancelled dialog opens no form and leaves the remembered folder alone.
  const std::optional<std::string> path = ctx.Main().Files().Choose(false, DataFolder::PerformanceTest, filter, nullptr);
  if (!path) return;
  // The first field of the request tells an existing report (true) from a new one (false). The
  // last carries the report kind from the "Performance Test" page, read at the moment of opening.
  OpenForm(ctx.Main(), form, FormShow::Modal, FormRequest{true, *path, PerfPrimary(ctx)});
  SaveHistoryFolder(DataFolder::PerformanceTest, *path);
}
void btNewPerfReportClick(const KeyContext& ctx, TKivSpeedButton&) {
  OpenForm(ctx.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{false, "", PerfPrimary(ctx)});
}
void btOpenPerfReportClick(const KeyContext& ctx, TKivSpeedButton&) {
  const int family = Device().HardwareFamily;
  // These two families go straight to the form without a file dialog, so no folder is remembered
  // for them either. Other families choose a file first.
  if (family == 3 || family == 4) {
    OpenForm(ctx.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{true, "", PerfPrimary(ctx)});
    return;
  }
  OpenReport(ctx, "TPerformanceTest", kPerfReportFilter);
}
// The factory test form receives the same kind flag as the performance test, although the two have
// separate report files.
void btNewFactoryTestClick(const KeyContext& ctx, TKivSpeedButton&) {
  OpenForm(ctx.Main(), "TFactoryTest", FormShow::Modal, FormRequest{false, "", PerfPrimary(ctx)});
}
void btOpenFactoryTestClick(const KeyContext& ctx, TKivSpeedButton&) { OpenReport(ctx, "TFactoryTest", kFactoryReportFilter); }

void btVoltmeterCalClick(const KeyContext& ctx, TKivSpeedButton&) { OpenForm(ctx.Main(), "TVoltmeterCal", FormShow::Modal); }
void btNeedleTestClick(const KeyContext& ctx, TKivSpeedButton&) { OpenForm(ctx.Main(), "TNeedleTest", FormShow::Modal); }
void btAboutClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().ServiceKeys().ShowAbout(); }
void btRemoteState1Click(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Locks().SetRemoteState(0); }

// ---- frequency extender

// "Custom" (position 5) runs the extender's set-up dialog through the device.
void btFreqExtender1Click(const KeyContext&, TKivSpeedButton& key) { Device().SetFreqExtType(key.Ordinal()); }
void btFreqExtPowerDefaultClick(const KeyContext&, TKivSpeedButton&) { Device().SetFreqExtDefaults(); }

// Taking the member pointer as auto lets one template read fields of any type that converts to
// double.
template <auto Field>
double DeviceGet(const KeyContext&, TKivEditButton&) {
  return Device().*Field;
}
// The device's setters clamp to the model's extender limits (a NaN to the lower one).
template <auto Setter>
void DeviceSet(const KeyContext&, TKivEditButton&, double value) {
  // A NaN stops here and does not reach the setter's clamp, so an unreadable entry leaves the
  // stored value unchanged instead of moving it to the lower limit.
  if (!std::isnan(value)) (Device().*Setter)(value);
}

// ---- fixture simulator of the active scan range

// Field: a member of the range's fixture simulator settings.
template <auto Field, auto Setter>
void RangeToggle(const KeyContext& ctx, TKivSpeedButton&) {
  // The range is fetched once, so the flag that is read and the flag that is set belong to the
  // same range.
  TScanRange& range = ctx.Range();
  (range.*Setter)(!(range.Fixture().*Field));
}

// Port counts from 0, so the keys labelled for port 1 are registered with 0. Field is a per-port
// array, indexed after the member pointer has been applied.
template <auto Field, auto Setter, int Port>
void RangePortToggle(const KeyContext& ctx, TKivSpeedButton&) {
  TScanRange& range = ctx.Range();
  (range.*Setter)(Port, !(range.Fixture().*Field)[Port]);
}

void btPortZConvMethodClick(const KeyContext& ctx, TKivSpeedButton&) {
  TScanRange& range = ctx.Range();
  // Switches between 0 and 1. The test is for 1, so any other stored value leads to 1.
  range.SetRenormalizationTheory(range.Fixture().RenormalizationTheory == 1 ? 0 : 1);
}

// Imaginary is a compile-time choice, which lets a single template serve both halves of the
// complex impedance.
template <int Port, bool Imaginary>
double ZConvGet(const KeyContext& ctx, TKivEditButton&) {
  const auto& z = ctx.Range().Fixture().ZConvValue[Port];
  return Imaginary ? z.im : z.re;
}
template <int Port, bool Imaginary>
void ZConvSet(const KeyContext& ctx, TKivEditButton&, double value) {
  if (std::isnan(value)) return;
  TScanRange& range = ctx.Range();
  // Each half has its own setter, so editing the real part sends no imaginary value along, and the
  // reverse.
  if (Imaginary) range.SetZConvValueIm(Port, value);
  else range.SetZConvValueRe(Port, value);
}

// The key's tag is its port.
template <ServiceKeysController::FixtureNetwork Network>
void FixtureFileClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // Port and network come from different places: the network is fixed by the template argument,
  // while the port is read from the pressed key. A single registration per network can therefore
  // serve keys of several ports.
  const std::optional<std::string> path = ctx.Main().Files().Choose(false, DataFolder::Fixture, kTwoPortFilter, nullptr);
  if (path) ctx.Main().Controllers().ServiceKeys().LoadFixtureNetworkFile(Network, key.Tag(), *path);
}

}  // namespace
}  // namespace service_keys

// Connects the handlers above to their action identifiers. The soft-key pages look the handlers up
// and copy them while they are being built, so this has to run before that; an entry set later
// does not reach keys that already exist.
void RegisterServiceKeys(KeyActionTable& table) {
  using namespace service_keys;
  table.BeginFeature(KeyFeature::service);
  using A = KeyAction;
  using S = ServiceAccess;
  using D = ServiceAdjustments;
  using R = TScanRange;
  // Service settings and procedures.
  table.SetClick(A::btAttControlClick, ServiceToggle<&D::RfPowerControlState, &S::SetRfPowerControlState>);
  table.SetClick(A::btStepMeanderClick, ServiceToggle<&D::RfPowerAttenMeander, &S::SetRfPowerAttenMeander>);
  table.SetClick(A::btStepRampClick, ServiceToggle<&D::RfPowerAttenRamp, &S::SetRfPowerAttenRamp>);
  table.SetClick(A::btDACMeanderClick, ServiceToggle<&D::RfPowerDacMeander, &S::SetRfPowerDacMeander>);
  table.SetClick(A::btDACRampClick, ServiceToggle<&D::RfPowerDacRamp, &S::SetRfPowerDacRamp>);
  table.SetClick(A::btDDSSweepClick, ServiceToggle<&D::DdsSweep, &S::SetDdsSweep>);
  table.SetClick(A::btLODACControlClick, ServiceToggle<&D::LoDacControl, &S::SetLoDacControl>);
  table.SetClick(A::btLODACRampClick, ServiceToggle<&D::LoDacRamp, &S::SetLoDacRamp>);
  table.SetClick(A::btLODACMeanderClick, ServiceToggle<&D::LoDacMeander, &S::SetLoDacMeander>);
  // These two advance a port number, unlike the toggles above, which negate a flag.
  table.SetClick(A::btPwrTunPortClick, ServicePortSwitch<&D::PowerTuningPort, &S::SetPowerTuningPort>);
  table.SetClick(A::btPwrTRcvCompPortClick, ServicePortSwitch<&D::TReceiverPort, &S::SetTReceiverPort>);
  // Without explicit bounds the integer setters accept the whole int range at this level.
  // StepBy<10> is a step of 1 per count.
  table.SetValue(A::StepAtt, ServiceIntGet<&D::RfPowerAtten>, ServiceIntSet<&S::SetRfPowerAtten>, StepBy<10>);
  table.SetValue(A::StepAtt2, ServiceIntGet<&D::RfPowerAtten2>, ServiceIntSet<&S::SetRfPowerAtten2>, StepBy<10>);
  table.SetValue(A::DACCode, ServiceIntGet<&D::RfPowerDac>, ServiceIntSet<&S::SetRfPowerDac>, StepBy<10>);
  table.SetValue(A::DACCode2, ServiceIntGet<&D::RfPowerDac2>, ServiceIntSet<&S::SetRfPowerDac2>, StepBy<10>);
  // The bounds 0 to 65535 are those of an unsigned 16-bit code. StepBy<100> moves it by 10 per
  // count.
  table.SetValue(A::LODACValue, ServiceIntGet<&D::LoDacValue>, ServiceIntSet<&S::SetLoDacValue, 0, 65535>,
                 StepBy<100>);
  // Unlike the value above, the amplitude may be negative, down to -65536.
  table.SetValue(A::LODACRampAmp, ServiceIntGet<&D::LoDacRampAmplitude>,
                 ServiceIntSet<&S::SetLoDacRampAmplitude, -65536, 65535>, StepBy<100>);
  // With nullptr as the increment handler, the key's increment event stays unset when the pages
  // are bound; the value can still be read and typed.
  table.SetValue(A::DDSmin, ServiceDoubleGet<&D::DdsMinFreq>, ServiceDoubleSet<&S::SetDdsMinFrequency>, nullptr);
  table.SetValue(A::DDSmax, ServiceDoubleGet<&D::DdsMaxFreq>, ServiceDoubleSet<&S::SetDdsMaxFrequency>, nullptr);
  table.SetValue(A::TestLevel, ServiceDoubleGet<&D::TestPowerLevel>, ServiceDoubleSet<&S::SetTestPowerLevel>,
                 StepBy<10>);
  table.SetValue(A::AdapterDelay, ServiceDoubleGet<&D::AdapterDelay>, ServiceDoubleSet<&S::SetAdapterDelay>, nullptr);
  table.SetClick(A::btCalTestLevelClick, ServiceProcedure<&S::RunTestPowerLevelAdjust>);
  table.SetClick(A::btRCompresClick, ServiceProcedure<&S::RunRCompressionTest>);
  table.SetClick(A::btTCompressClick, ServiceProcedure<&S::RunTCompressionTest>);
  table.SetClick(A::btPowerMinimumClick, ServiceProcedure<&S::RunPowerMinimumTest>);
  table.SetClick(A::btStabilyzeTestLevelClick, ServiceProcedure<&S::RunStabilizeTestLevel>);
  table.SetClick(A::btFactoryPwrCalClick, ServiceProcedure<&S::RunFactoryPowerCal>);
  table.SetClick(A::btLOPowerCalibrateClick, ServiceProcedure<&S::RunLoPowerCal>);
  table.SetClick(A::btIfswCalibrateClick, ServiceProcedure<&S::RunIfswCalibration>);
  table.SetClick(A::btFactoryF1CalClick, btFactoryF1CalClick);
  table.SetClick(A::btWritePortF1CalClick, WriteSystemCalClick<&S::WriteSystemCal1Port>);
  table.SetClick(A::btWritePortF2CalClick, WriteSystemCalClick<&S::WriteSystemCal2Port>);
  table.SetClick(A::btAdapterCalibrateClick, btAdapterCalibrateClick);
  // Registered as a page event and not as a click, because it acts on the bar and its handler
  // takes the page instead of a key.
  table.SetPageEvent(A::bbAdapterMeasureTopButtonClick, bbAdapterMeasureTopButtonClick);
  table.SetClick(A::btAdapterApplySaveClick, btAdapterApplySaveClick);
  table.SetClick(A::btPowerAdapterClick, btPowerAdapterClick);
  table.SetClick(A::btPowerAdapterFileClick, btPowerAdapterFileClick);
  // VCO calibration.
  table.SetClick(A::btVCOCalibrateAutoClick, btVCOCalibrateAutoClick);
  table.SetClick(A::btVCOCalibrateResetClick, btVCOCalibrateResetClick);
  table.SetClick(A::btVCOCalibrate1Click, btVCOCalibrate1Click);
  // The increment handler changes the value it is given; the selection itself happens in the set
  // handler.
  table.SetValue(A::VCOCalNum, VCOCalNumGet, VCOCalNumSet, VCOCalNumIncrement);
  // Forms, reports and the remote state.
  table.SetClick(A::btPerfTypeClick, btPerfTypeClick);
  table.SetClick(A::btNewPerfReportClick, btNewPerfReportClick);
  table.SetClick(A::btOpenPerfReportClick, btOpenPerfReportClick);
  table.SetClick(A::btNewFactoryTestClick, btNewFactoryTestClick);
  table.SetClick(A::btOpenFactoryTestClick, btOpenFactoryTestClick);
  table.SetClick(A::btVoltmeterCalClick, btVoltmeterCalClick);
  table.SetClick(A::btNeedleTestClick, btNeedleTestClick);
  table.SetClick(A::btAboutClick, btAboutClick);
  table.SetClick(A::btRemoteState1Click, btRemoteState1Click);
  // Frequency extender.
  table.SetClick(A::btFreqExtender1Click, btFreqExtender1Click);
  table.SetClick(A::btFreqExtPowerDefaultClick, btFreqExtPowerDefaultClick);
  // Powers move by 0.5 per count, the slopes below by 0.01.
  table.SetValue(A::FreqExtRFPower, DeviceGet<&TDevice::FreqExtRFPower>, DeviceSet<&TDevice::SetFreqExtRFPower>,
                 StepBy<5>);
  table.SetValue(A::FreqExtLOPower, DeviceGet<&TDevice::FreqExtLOPower>, DeviceSet<&TDevice::SetFreqExtLOPower>,
                 StepBy<5>);
  table.SetValue(A::FreqExtRFSlope, DeviceGet<&TDevice::FreqExtRFSlope>, DeviceSet<&TDevice::SetFreqExtRFSlope>,
                 StepByHundredths);
  table.SetValue(A::FreqExtLOSlope, DeviceGet<&TDevice::FreqExtLOSlope>, DeviceSet<&TDevice::SetFreqExtLOSlope>,
                 StepByHundredths);
  // Fixture simulator.
  table.SetClick(A::btFixtSimEnableClick, RangeToggle<&SimulatorSettings::Simulator, &R::SetSimulatorEnabled>);
  table.SetClick(A::btPortZConvOnClick, RangeToggle<&SimulatorSettings::ZConvEnabled, &R::SetZConvEnabled>);
  table.SetClick(A::btPortZConvMethodClick, btPortZConvMethodClick);
  // The first template argument is the port counted from 0, the second selects the imaginary part:
  // <1, true> is the imaginary half for port 2.
  table.SetValue(A::Port1ConvZ0Real, ZConvGet<0, false>, ZConvSet<0, false>, StepBy<10>);
  table.SetValue(A::Port1ConvZ0Imag, ZConvGet<0, true>, ZConvSet<0, true>, StepBy<10>);
  table.SetValue(A::Port2ConvZ0Real, ZConvGet<1, false>, ZConvSet<1, false>, StepBy<10>);
  table.SetValue(A::Port2ConvZ0Imag, ZConvGet<1, true>, ZConvSet<1, true>, StepBy<10>);
  table.SetClick(A::btDmbEnabledClick, RangeToggle<&SimulatorSettings::DmbEnabled, &R::SetDmbEnabled>);
  table.SetClick(A::btDmbPort1OnClick, RangePortToggle<&SimulatorSettings::DmbEnabledPort, &R::SetDmbEnabledPort, 0>);
  table.SetClick(A::btDmbPort2OnClick, RangePortToggle<&SimulatorSettings::DmbEnabledPort, &R::SetDmbEnabledPort, 1>);
  // One entry without a port argument, in contrast to the on/off keys, because the handler takes
  // the port from the key's tag.
  table.SetClick(A::btDmbPort1FileClick, FixtureFileClick<ServiceKeysController::FixtureNetwork::Deembedding>);
  table.SetClick(A::btEmbEnabledClick, RangeToggle<&SimulatorSettings::EmbEnabled, &R::SetEmbEnabled>);
  table.SetClick(A::btEmbPort1OnClick, RangePortToggle<&SimulatorSettings::EmbEnabledPort, &R::SetEmbEnabledPort, 0>);
  table.SetClick(A::btEmbPort2OnClick, RangePortToggle<&SimulatorSettings::EmbEnabledPort, &R::SetEmbEnabledPort, 1>);
  table.SetClick(A::btEmbPort1FileClick, FixtureFileClick<ServiceKeysController::FixtureNetwork::Embedding>);
}

}  // namespace orbel
