// The calibration collection keys: the port and pair choices, the standard keys with the three
// sub-pages a standard can lead to (subclass, TRL match, sliding load), the "Apply" keys, the
// confirmation pages that discard measured standards, the scalar and vector mixer keys and the
// EEPROM tool's key. Measuring and computing are the calibration modules' operations; the keys
// store which standard was pressed and hand it on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/form_hooks.h"
#include "app/keys/key_actions.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calkit/kits/cal_std.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/calibration_record.h"
#include "calsolve/remote/remote_mixer.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "foundation/abort.h"
#include "foundation/localisation/translate_hook.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "link/device.h"

namespace orbel {
// Named, so that a unity build joining other key files keeps these helpers apart.
namespace calibration_keys {
namespace {

// These numbers pass through StandardClick to CalStandardClick as plain integers, so they must
// stay the class numbers that call works with.
enum : int { kOpen = 0, kShort = 1, kLoad = 2, kThru = 3, kIsolation = 4, kTRLThru = 5, kTRLRefl = 6, kTRLLine = 7 };

TCalData& ActiveCal(const KeyContext& ctx) { return GetTCalData(ctx.ActiveChannel()); }

// ---- port choice

void ReflPortClick(const KeyContext& ctx, TKivSpeedButton&) {
  // Ports count from 0 here, so 1 minus the port switches between the two: 0 becomes 1 and 1
  // becomes 0.
  TCalData& cal = ActiveCal(ctx);
  cal.SetF1Port(1 - cal.Setup().F1Port);
}
void TransPortClick(const KeyContext& ctx, TKivSpeedButton&) {
  TCalData& cal = ActiveCal(ctx);
  // The remainder is taken first, so the result is 0 or 1 even from a higher pair number: 0 gives
  // 1, 1 gives 0, 2 gives 1 and 3 gives 0.
  cal.SetRTPair(1 - cal.Setup().RTPair % 2);
}
void MultilineTRLClick(const KeyContext& ctx, TKivSpeedButton&) {
  TCalData& cal = ActiveCal(ctx);
  cal.SetMultilineTRL(!cal.Setup().MultilineTRL);
}

// ---- standard keys

enum class PortOf { Zero, One, F1, RT1, RT2, VMC };

// Resolves the port when the key is pressed. The template arguments are fixed at registration, but
// F1, RT1, RT2 and VMC read the active channel's setup and so follow the port keys.
int Port(const KeyContext& ctx, PortOf p) {
  switch (p) {
    case PortOf::Zero: return 0;
    case PortOf::One: return 1;
    case PortOf::F1: return ActiveCal(ctx).Setup().F1Port;
    case PortOf::RT1: return ActiveCal(ctx).GetRTPairPort1();
    case PortOf::RT2: return ActiveCal(ctx).GetRTPairPort2();
    case PortOf::VMC: return ActiveCal(ctx).Setup().VMCPort;
  }
  // Reached only by a value outside the enum; the cases above cover all its names.
  return 0;
}

// Makes one plain handler for each standard key, so the key itself need not carry its class, mixer
// kind, mode or ports. `Other` is the second port of a two-port standard; keys of one-port
// standards pass Zero there, except the scalar mixer's, which name both ports.
template <int Class, bool Vector, bool Scalar, int Mode, PortOf P, PortOf Other>
void StandardClick(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.Main().Controllers().Calibration().CalStandardClick(&key, Class, Vector, Scalar, Mode, Port(ctx, P), Port(ctx, Other));
}

// ---- sub-pages

void SubclassClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The subclass is stored first because the calls below do not take it as an argument.
  CalKeyState& k = ctx.Main().Controllers().Calibration().CalKeys();
  k.CalSubclass = key.Tag();
  TKivButtonBar* link = key.Link();
  TKivButtonBar* from = key.ParentBar();
  // The key's link decides the next step: without one the standard is measured at once, while a
  // link to the match or sliding load page has that page prepared. The sliding load page gets the
  // port counted from 1, so port 0 is passed as 1.
  if (!link)
    ctx.Main().Controllers().Calibration().MeasureCalKeyStandard(0);
  else if (link == ctx.Main().Controllers().SoftKeys().Keys().Page(PageId::bbTRLMatch))
    ctx.Main().Controllers().Calibration().PrepareTRLMatchPage(from);
  else if (link == ctx.Main().Controllers().SoftKeys().Keys().Page(PageId::bbSlidingLoad))
    ctx.Main().Controllers().Calibration().PrepareSlidingLoadPage(from, k.CalPort + 1);
}

// The tag is the slide position, the argument for which the keys without a sliding load pass 0.
void SlidePositionClick(const KeyContext& ctx, TKivSpeedButton& key) { ctx.Main().Controllers().Calibration().MeasureCalKeyStandard(key.Tag()); }

void TRLMatchClick(const KeyContext& ctx, TKivSpeedButton& key) {
  CalKeyState& k = ctx.Main().Controllers().Calibration().CalKeys();
  // Ordinal 1 is the reverse key and any other ordinal means forward, so both keys can share this
  // handler.
  const bool reverse = key.Ordinal() == 1;
  // Set before anything is measured or prepared, since the direction is not an argument of those
  // calls. For a sliding load the port follows it: with CalPort 0 and CalOtherPort 1, forward
  // passes 1 and reverse passes 2.
  k.CalThruMode = reverse ? kCalSwappedPorts : kCalOneDirection;
  if (!key.Link())
    ctx.Main().Controllers().Calibration().MeasureCalKeyStandard(0);
  else if (key.Link() == ctx.Main().Controllers().SoftKeys().Keys().Page(PageId::bbSlidingLoad))
    ctx.Main().Controllers().Calibration().PrepareSlidingLoadPage(key.ParentBar(), (reverse ? k.CalOtherPort : k.CalPort) + 1);
}

// Leaving by the title sets the mode back to both directions, so the single direction chosen by
// TRLMatchClick does not stay in the key state.
void TRLMatchTitleClick(const KeyContext& ctx, TKivButtonBar&) { ctx.Main().Controllers().Calibration().CalKeys().CalThruMode = kCalBothDirections; }

// ---- apply keys: the calibration of the active channel, computed and installed

template <CalMethod Method, PortOf... Ports>
void ApplyClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The channel is taken once, so the record and the channel it is applied to belong together. The
  // ports expand in the order written at registration: P::RT2, P::RT1 passes the pair's second
  // port first.
  TChannel& channel = ctx.ActiveChannel();
  ApplyCalibration(CalibrationRecordOf(channel), channel, Method, std::vector<int>{Port(ctx, Ports)...}, true);
}

// ---- confirmation pages

void OpenPage(const KeyContext& ctx, PageId page) {
  // A page that is not found is passed over, and the present page stays on top.
  if (TKivButtonBar* bar = ctx.Main().Controllers().SoftKeys().Keys().Page(page)) bar->SetTopmost(true);
}
// "Cancel" of a confirmation page: back where its title key leads.
void ReturnClick(const KeyContext&, TKivSpeedButton& key) {
  if (TKivButtonBar* bar = key.ParentBar()) bar->Return();
}
template <PageId Page>
void OpenClick(const KeyContext& ctx, TKivSpeedButton&) {
  OpenPage(ctx, Page);
}

// `Clear` is the member of TCalData that discards one kind of measurement, here for the port
// chosen by ReflPortClick. The template lets the one-port confirmations share this body.
template <void (TCalData::*Clear)(int), PageId Page>
void ClearOneClick(const KeyContext& ctx, TKivSpeedButton&) {
  TCalData& cal = ActiveCal(ctx);
  (cal.*Clear)(cal.Setup().F1Port);
  OpenPage(ctx, Page);
}
// Both ports are resolved at the press and passed in the registered order, A before B.
template <void (TCalData::*Clear)(int, int), PageId Page, PortOf A, PortOf B>
void ClearPairClick(const KeyContext& ctx, TKivSpeedButton&) {
  (ActiveCal(ctx).*Clear)(Port(ctx, A), Port(ctx, B));
  OpenPage(ctx, Page);
}
void SMCClearClick(const KeyContext& ctx, TKivSpeedButton&) {
  ActiveCal(ctx).ClearMeasurements();
  OpenPage(ctx, PageId::bbScalarMixerCal);
}

// ---- scalar mixer

void SMCDirectionClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The ordinal is held to the three directions 0 to 2, so 3 would be stored as 2.
  ActiveCal(ctx).SetSMCDirection(std::clamp(key.Ordinal(), 0, 2));
  if (TKivButtonBar* bar = key.ParentBar()) bar->Return();
}
// The source power at the port over its own frequencies, then with frequency offset over the
// partner's.
template <int P>
void SMCPowerClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The partner is the other of the two ports: 1 for P = 0 and 0 for P = 1.
  MeasureScalarMixerPowerSteps(ctx.CalMeasure(), ctx.Channels(), ctx.Analyzer().ActiveView(), P, 1 - P);
}
void ScalarMixerApplyClick(const KeyContext& ctx, TKivSpeedButton&) { SaveScalarMixerCal(ctx.ActiveChannel()); }

// ---- vector mixer

void VMCPortClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The vector mixer's standard keys name PortOf::VMC, so after this switch their next press uses
  // the other port.
  TCalData& cal = ActiveCal(ctx);
  cal.SetVMCPort(1 - cal.Setup().VMCPort);
}
double GetVMCLOFrequency(const KeyContext& ctx, TKivEditButton&) { return ActiveCal(ctx).Setup().VMCLOFrequency; }
void SetVMCLOFrequency(const KeyContext& ctx, TKivEditButton&, double hz) {
  // NaN is not a frequency; the stored one is kept.
  if (std::isnan(hz)) return;
  ActiveCal(ctx).SetVMCLOFrequency(hz);
}
void VMCSetupOptionClick(const KeyContext& ctx, TKivSpeedButton&) {
  TCalData& cal = ActiveCal(ctx);
  cal.SetVMCSetupOption(!cal.Setup().VMCSetupOption);
}
void VMCIfClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The key's ordinal is the choice itself, so changing the ordinals on that page would change
  // what its keys select.
  ActiveCal(ctx).SetVMCIFFrequency(key.Ordinal());
  if (TKivButtonBar* bar = key.ParentBar()) bar->Return();
}

// ---- service

void EEPROMClick(const KeyContext& ctx, TKivSpeedButton&) { OpenForm(ctx.Main(), "TEEPROMFrm", FormShow::Modal); }

}  // namespace
}  // namespace calibration_keys

// Each StandardClick line reads as class, vector mixer, scalar mixer, mode, port and other port;
// the first one is an open on the chosen reflection port with no second port.
void RegisterCalibrationKeys(KeyActionTable& t) {
  using namespace calibration_keys;
  using A = KeyAction;
  using P = PortOf;
  t.BeginFeature(KeyFeature::calibration);
  t.SetClick(A::btReflPort1Click, ReflPortClick);
  t.SetClick(A::btTransPort1Click, TransPortClick);
  t.SetClick(A::btMultilineTRLClick, MultilineTRLClick);

  t.SetClick(A::btCalOpen1Click, StandardClick<kOpen, false, false, 0, P::F1, P::Zero>);
  t.SetClick(A::btCalShort1Click, StandardClick<kShort, false, false, 0, P::F1, P::Zero>);
  t.SetClick(A::btCalLoad1Click, StandardClick<kLoad, false, false, 0, P::F1, P::Zero>);
  // Thru and isolation of the response calibration use mode 0 on the chosen pair.
  t.SetClick(A::btCalThru1Click, StandardClick<kThru, false, false, 0, P::RT1, P::RT2>);
  t.SetClick(A::btCalRTIsol1Click, StandardClick<kIsolation, false, false, 0, P::RT1, P::RT2>);
  t.SetClick(A::btCalOpen3Click, StandardClick<kOpen, false, false, 0, P::RT1, P::Zero>);
  t.SetClick(A::btCalShort3Click, StandardClick<kShort, false, false, 0, P::RT1, P::Zero>);
  t.SetClick(A::btCalLoad4Click, StandardClick<kLoad, false, false, 0, P::RT1, P::Zero>);
  t.SetClick(A::btCalOpenP1Click, StandardClick<kOpen, false, false, 0, P::Zero, P::Zero>);
  t.SetClick(A::btCalShortP1Click, StandardClick<kShort, false, false, 0, P::Zero, P::Zero>);
  t.SetClick(A::btCalLoadP1Click, StandardClick<kLoad, false, false, 0, P::Zero, P::Zero>);
  t.SetClick(A::btCalOpenP2Click, StandardClick<kOpen, false, false, 0, P::One, P::Zero>);
  t.SetClick(A::btCalShortP2Click, StandardClick<kShort, false, false, 0, P::One, P::Zero>);
  t.SetClick(A::btCalLoadP2Click, StandardClick<kLoad, false, false, 0, P::One, P::Zero>);
  // The two-port keys use mode 2 with the fixed ports 0 and 1, so the pair choice does not affect
  // them.
  t.SetClick(A::btCalThru2DClick, StandardClick<kThru, false, false, 2, P::Zero, P::One>);
  t.SetClick(A::btCalRTIsol2DClick, StandardClick<kIsolation, false, false, 2, P::Zero, P::One>);
  t.SetClick(A::btCalTRLThruClick, StandardClick<kTRLThru, false, false, 2, P::Zero, P::One>);
  t.SetClick(A::btCalTRLRefl1Click, StandardClick<kTRLRefl, false, false, 0, P::Zero, P::Zero>);
  t.SetClick(A::btCalTRLRefl2Click, StandardClick<kTRLRefl, false, false, 0, P::One, P::Zero>);
  t.SetClick(A::btCalTRLLineClick, StandardClick<kTRLLine, false, false, 2, P::Zero, P::One>);
  t.SetClick(A::btSMCOpenP1F1Click, StandardClick<kOpen, false, true, 0, P::Zero, P::One>);
  t.SetClick(A::btSMCShortP1F1Click, StandardClick<kShort, false, true, 0, P::Zero, P::One>);
  t.SetClick(A::btSMCLoadP1F1Click, StandardClick<kLoad, false, true, 0, P::Zero, P::One>);
  // The scalar mixer's keys for the second port keep the port order Zero, One; only mode 1 sets
  // them apart from the first port's keys.
  t.SetClick(A::btSMCOpenP2F1Click, StandardClick<kOpen, false, true, 1, P::Zero, P::One>);
  t.SetClick(A::btSMCShortP2F1Click, StandardClick<kShort, false, true, 1, P::Zero, P::One>);
  t.SetClick(A::btSMCLoadP2F1Click, StandardClick<kLoad, false, true, 1, P::Zero, P::One>);
  t.SetClick(A::btSMCThruF1Click, StandardClick<kThru, false, true, 2, P::Zero, P::One>);
  t.SetClick(A::btVMCOpenClick, StandardClick<kOpen, true, false, 0, P::VMC, P::Zero>);
  t.SetClick(A::btVMCShortClick, StandardClick<kShort, true, false, 0, P::VMC, P::Zero>);
  t.SetClick(A::btVMCLoadClick, StandardClick<kLoad, true, false, 0, P::VMC, P::Zero>);

  t.SetClick(A::SubclassClick, SubclassClick);
  t.SetClick(A::bbSlidePosition1Click, SlidePositionClick);
  t.SetClick(A::btTRLMatchFwdClick, TRLMatchClick);
  t.SetPageEvent(A::bbTRLMatchTopButtonClick, TRLMatchTitleClick);

  t.SetClick(A::btRSDoneClick, ApplyClick<CalMethod::ResponseShort, P::F1>);
  t.SetClick(A::btRODoneClick, ApplyClick<CalMethod::ResponseOpen, P::F1>);
  // The second port of the pair goes first, as in the matching clear key below.
  t.SetClick(A::btRTDoneClick, ApplyClick<CalMethod::ResponseThru, P::RT2, P::RT1>);
  t.SetClick(A::btF1DoneClick, ApplyClick<CalMethod::OnePort, P::F1>);
  t.SetClick(A::btERDoneClick, ApplyClick<CalMethod::OnePath, P::RT2, P::RT1>);
  t.SetClick(A::btF2DoneClick, ApplyClick<CalMethod::TwoPort, P::Zero, P::One>);
  t.SetClick(A::btTRLDoneClick, ApplyClick<CalMethod::Trl, P::Zero, P::One>);

  t.SetClick(A::btRSCancelOkClick, ClearOneClick<&TCalData::ClearShortLoad, PageId::bbRS>);
  t.SetClick(A::btROCancelOkClick, ClearOneClick<&TCalData::ClearResponseOpenData, PageId::bbRO>);
  t.SetClick(A::btRTCancelOkClick, ClearPairClick<&TCalData::ClearResponseThruData, PageId::bbRT, P::RT2, P::RT1>);
  t.SetClick(A::btF1CancelOkClick, ClearOneClick<&TCalData::ClearOnePortData, PageId::bbF1>);
  t.SetClick(A::btERCancelOkClick,
             ClearPairClick<&TCalData::ClearEnhancedResponseData, PageId::bbER, P::RT2, P::RT1>);
  t.SetClick(A::btF2CancelOkClick, ClearPairClick<&TCalData::ClearTwoPortData, PageId::bbF2, P::One, P::Zero>);
  t.SetClick(A::btTRLCancelOkClick, ClearPairClick<&TCalData::ClearTrlData, PageId::bbTRL, P::One, P::Zero>);
  t.SetClick(A::btSMCCancelOKClick, SMCClearClick);
  // These five open their page by name; the three after them use the title's way back.
  t.SetClick(A::btRSCancelNoClick, OpenClick<PageId::bbRS>);
  t.SetClick(A::btROCancelNoClick, OpenClick<PageId::bbRO>);
  t.SetClick(A::btRTCancelNoClick, OpenClick<PageId::bbRT>);
  t.SetClick(A::btF1CancelNoClick, OpenClick<PageId::bbF1>);
  t.SetClick(A::btERCancelNoClick, OpenClick<PageId::bbER>);
  t.SetClick(A::btF2CancelNoClick, ReturnClick);
  t.SetClick(A::btTRLCancelNoClick, ReturnClick);
  t.SetClick(A::btSMCCancelNoClick, ReturnClick);

  t.SetClick(A::btSMCDirection1Click, SMCDirectionClick);
  t.SetClick(A::btSMCPowerP1F1Click, SMCPowerClick<0>);
  t.SetClick(A::btSMCPowerP2F1Click, SMCPowerClick<1>);
  t.SetClick(A::btScalarMixerApplyClick, ScalarMixerApplyClick);

  t.SetClick(A::btVMCPortClick, VMCPortClick);
  // No step function is given, so this key has only a getter and a setter.
  t.SetValue(A::VMC_LO_Frequency, GetVMCLOFrequency, SetVMCLOFrequency, nullptr);
  t.SetClick(A::btVMCSetupOptionClick, VMCSetupOptionClick);
  t.SetClick(A::btVMC_RF_Plus_LOClick, VMCIfClick);

  t.SetClick(A::btEEPROMClick, EEPROMClick);
}

}  // namespace orbel
