// The rule table of the soft-key refresh, in refresh order: pulse and layout, the
// synchronisation of the measurement, calibration, marker, analysis, power and frequency-offset
// keys with the port extension, then format, scale, memories, stimulus, segment, correction,
// time domain and gating. The calibration pages' rules are app/calibration/'s, taken here at
// their places.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <string>

#include "app/calibration/calibration_key_rules.h"
#include "app/editors/main_window_editors.h"
#include "app/main_window.h"
#include "app/keys/soft_key_reads.h"
#include "app/keys/soft_key_refresh.h"
#include "calkit/data/cal_data.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/footer/channel_footer.h"
#include "display/channel_window.h"
#include "foundation/localisation/lang.h"
#include "foundation/text/number_text.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/str_mult.h"
#include "foundation/localisation/translate_hook.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "sweep/options/pulse_meas.h"
#include "sweep/scanner/scanner.h"
#include "sweep/synth/synth_model.h"
#include "trace/trace.h"

namespace orbel {
namespace {

using R = const RefreshReads&;
constexpr RuleSection kLead = RuleSection::Leading, kSync = RuleSection::Sync,
                      kPortExt = RuleSection::PortExtension, kTrail = RuleSection::Trailing;
// A tag no key carries: a choice outside the page checks none.
constexpr int kNoTag = -0x7fffffff;

std::string Tr(const char* text) { return TranslateText(text); }
std::string General6(double x) { return FormatGeneral(x, 6); }
std::string IntText(int x) { return std::to_string(x); }

// Time domain unavailable (these hardware families) and vector-mixer calibration unavailable
// (these model types).
bool NoTimeDomain(const TDevice* d) {
  // Without a device nothing is ruled out, so the keys then depend on the other conditions of
  // their rule.
  if (!d) return false;
  const int f = d->HardwareFamily;
  return f == 18 || f == 19 || f == 20 || f == 25;
}
// Both bounds belong to the refused range: 47, 48 and 49 are refused, 46 and 50 are not. No device
// refuses nothing.
bool NoVectorMixer(const TDevice* d) { return d && d->ModelType >= 47 && d->ModelType <= 49; }

// Port numbers joined by ", ", or the translated "None".
std::string PortList(const bool (&on)[2]) {
  // The separator goes in only when something already stands before it: both ports on give "1, 2",
  // the second alone gives "2", and neither gives the translated "None".
  std::string text;
  for (int p = 0; p < 2; ++p)
    if (on[p]) text += (text.empty() ? "" : ", ") + PortText(p);
  return text.empty() ? TranslateText("None") : text;
}
// A low-pass transform needs a sweep whose start is the harmonic step stop / points.
bool HarmonicGrid(const TScanRange& s) {
  const int points = s.Plan().GetPointCount();
  // The step is stop / points rounded to a whole number, and the start must equal it. A stop of
  // 1000000 with 201 points gives 4975.12, so the start has to be 4975. The test for points comes
  // first because it guards the division.
  return points > 0 && IsSameDouble(s.Plan().GetSweepStart(), std::floor(s.Plan().GetSweepStop() / points + 0.5));
}

// Needs a trace: it dereferences the pointer unchecked, so a rule may call it only after it has
// returned on a null trace or null markers.
const TraceSettings& T(R r) { return r.trace->Settings(); }

// Menu items keep an enabled state apart from the soft keys, so a rule that limits a command on
// both has to write both. A name without an item is skipped.
void EnableMenu(R r, const char* item, bool on) {
  if (TMainMenuItem* m = r.keys.MenuItem(item)) m->enabled = on;
}

// Changes the first line of a key, for the few keys whose meaning depends on a mode; the second
// line goes through Sub.
void SetCaption(R r, const char* key, const std::string& text) {
  if (TKivSpeedButton* k = r.keys.Key(key)) k->SetCaption(text);
}
// The transform axis unit reads the language module; without one (tools) no unit.
std::string TransformUnitName(const TTrace& trace) {
  return HasLang() ? trace.TimeDomain().GetTransformUnitName() : std::string();
}

// Frequencies take the big-value editor; time-domain positions do not.
void SetBigValue(R r, const char* key, bool on) {
  // The cast gives null both for an unknown name and for a key that is no edit button, and either
  // is skipped.
  if (auto* k = dynamic_cast<TKivEditButton*>(r.keys.Key(key))) k->SetBigValue(on);
}
// Writes the second line of the page's title key, not of the key that opens the page.
void SetTitleSub(R r, const char* page, const std::string& text) {
  if (TKivButtonBar* p = r.keys.Page(page)) p->TopButton().SetSubCaption(text);
}

// Marker search function -> the key checked for it.
const char* const kSearchKeys[] = {"btMarkerMax", "btMarkerMin",  "btMaxPeak",    "btLeftPeak",   "btRightPeak",
                                   "btNearPeak",  "btNearTarget", "btLeftTarget", "btRightTarget"};
// The frequency-offset keys of each port: multiplier, divisor, offset, start and stop.
const char* const kFomPortKeys[2][5] = {{"btFOMMult1", "btFOMDiv1", "btFOMOffset1", "btFOMStart1", "btFOMStop1"},
                                        {"btFOMMult2", "btFOMDiv2", "btFOMOffset2", "btFOMStart2", "btFOMStop2"}};

// Adds the group at the end, so the order of the Append calls is the refresh order. The group is
// taken by value and its rules are moved out, which spares copying the target lists.
void Append(std::vector<SoftKeyRule>& rules, std::vector<SoftKeyRule> more) {
  rules.insert(rules.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// Builds the whole table once. A rule's position is both its place in the refresh and the number
// by which the page index knows it. The lambdas capture nothing because a rule holds a plain
// function pointer; whatever they need must come through the reads. The target names decide on
// which page refreshes a rule runs, so a key written by a rule but missing from its list may go
// stale on a page refresh.
std::vector<SoftKeyRule> MakeRules() {
  std::vector<SoftKeyRule> rules = {
      // ---- pulse measurement and layout. Without pulse hardware the mode reads 2 (not available).
      {kLead, {"bbPulseMode", "btPulseAcqDelay", "btPulseAcqTime", "btProfileWidth"},
       [](R r) {
         const TPulseMeas* pulse = r.main.Modules().pulse;
         // Availability takes both the module and a device that reports the feature. The pulse
         // pointer is tested first, which makes the mode query below valid.
         const bool available = pulse && r.device && r.device->HasPulseMeas;
         const int active = r.main.Analyzer().ActiveView();
         // With no active window the mode of channel 0 is shown, so a negative index never reaches
         // the query.
         const int mode = available ? pulse->GetChannelMode(active < 0 ? 0 : active) : 2;
         CheckRadioByTag(r.keys, "bbPulseMode", mode);
         r.Enable("btPulseAcqDelay", available);
         // Acquisition time belongs to mode 0 and profile width to mode 1, so at most one of the
         // two keys is enabled, and in the unavailable mode 2 neither is.
         r.Enable("btPulseAcqTime", available && mode == 0);
         r.Enable("btProfileWidth", available && mode == 1);
       }},
      {kLead, {"bbTraceLayout", "bbChanLayout"},
       [](R r) {
         // The trace layout belongs to a window and needs one; the channel layout belongs to the
         // analyzer and is brought up to date even without an active window.
         if (r.view) CheckRadioAt(r.keys, "bbTraceLayout", r.view->TraceLayout());
         CheckRadioByTag(r.keys, "bbChanLayout", r.main.Analyzer().ChannelLayout());
       }},

      // ---- measurement parameter
      {kSync, {"bbMeas", "bbAbsolute", "btMeasureVolt", "bbSelectVoltInput", "bbVoltRange", "bbVoltSweepPort"},
       [](R r) {
         if (!r.trace) return;
         const int kind = r.trace->Kind(), rp = r.trace->Receiver(), sp = r.trace->Source();
         // Both port numbers must be 0 or 1 before they are turned into a position. Otherwise the
         // position is -1, which names no key and so clears the page's choice.
         const bool ports = InRange(rp, 0, 1) && InRange(sp, 0, 1);
         if (kind == kMeasSParameter) {
           // Positions run by source, then receiver: source 1 with receiver 0 gives 1 * 2 + 0 = 2.
           CheckRadioAt(r.keys, "bbMeas", ports ? sp * 2 + rp : -1);
         } else if (kind == kMeasRefWave || kind == kMeasTestWave) {
           // Each source port takes four positions, two test waves followed by two reference
           // waves. A reference wave with source 1 and receiver 1 gives 2 + 4 + 1 = 7; a test wave
           // with source 0 and receiver 0 gives 0.
           CheckRadioAt(r.keys, "bbAbsolute", ports ? (kind == kMeasRefWave ? 2 : 0) + sp * 4 + rp : -1);
         } else if (kind == kMeasVoltmeter1 || kind == kMeasVoltmeter2) {
           // The input number picks the key on the input page and also the entry in the range
           // list, as each voltmeter input keeps a range of its own.
           const int input = kind == kMeasVoltmeter1 ? 0 : 1;
           r.Check("btMeasureVolt", true);
           CheckRadioAt(r.keys, "bbSelectVoltInput", input);
           CheckRadioAt(r.keys, "bbVoltRange", r.range->Raw().VoltRange[input]);
           CheckRadioAt(r.keys, "bbVoltSweepPort", sp);
         }
         // Written for every kind of measurement, so the menu mark also goes away when the trace
         // leaves the absolute waves.
         r.Menu("miAbsLink", kind == kMeasRefWave || kind == kMeasTestWave);
       }},
  };
  // The calibration pages' (app/calibration/calibration_key_rules.cpp), each group at its place.
  Append(rules, CalibrationStandardRules());
  // These rules carry their own section, so a run by section can take or leave them apart from the
  // synchronisation rules around them. In a full run they come at this place, after the
  // calibration standards and before the trigger.
  Append(rules, {
      // ---- port extension
      {kPortExt, {"btExtensionsEnable", "btPortExtensionsLink", "btExtensionPort1", "btExtensionPort2"},
       [](R r) {
         if (!r.range) return;
         const bool on = r.range->Switches().PortExtensionsEnabled;
         // One switch is shown in three places: on its own key, on the key that leads to the page
         // and in the menu. Written together, they cannot disagree.
         r.OnOff("btExtensionsEnable", on), r.OnOff("btPortExtensionsLink", on), r.Menu("miPortExtensionsLink", on);
         r.Sub("btExtensionPort1", ValueWithUnit(r.range->GetPortExtension(0), 3));
         r.Sub("btExtensionPort2", ValueWithUnit(r.range->GetPortExtension(1), 3));
       }},
      {kPortExt,
       {"btExtLossPort", "btExtLoss1Enable", "btExtLoss2Enable", "btExtLoss1", "btExtLoss2", "btLossAtDC", "btExtFreq1",
        "btExtFreq2"},
       [](R r) {
         if (!r.range) return;
         const int p = r.range->Fixture().ExtSelectPort;
         // The port indexes the loss settings on the next line, so it is checked first. With a
         // port other than 0 or 1 the keys keep what they last showed.
         if (!CalPort(p)) return;
         const ExtLossSettings& loss = r.range->Switches().ExtLoss[p];
         r.Sub("btExtLossPort", PortText(p));
         r.OnOff("btExtLoss1Enable", loss.loss1Enabled), r.OnOff("btExtLoss2Enable", loss.loss2Enabled);
         r.Sub("btExtLoss1", ValueWithUnit(loss.loss1, 1)), r.Sub("btExtLoss2", ValueWithUnit(loss.loss2, 1));
         r.Sub("btLossAtDC", ValueWithUnit(loss.lossAtDC, 1));
         // HiddenText is used here instead of Hidden, because Hidden would also enable the key by
         // the security level alone, while these two keys depend on their loss switches as well.
         r.Sub("btExtFreq1", r.HiddenText(ValueWithUnit(loss.freq1, 0)));
         r.Sub("btExtFreq2", r.HiddenText(ValueWithUnit(loss.freq2, 0)));
         // The second loss counts only while the first is on. With loss 1 off and loss 2 on, the
         // second key still reads as on from the stored switch, but it is disabled and so are its
         // loss and frequency.
         const bool on1 = loss.loss1Enabled, on2 = on1 && loss.loss2Enabled;
         for (const char* key : {"btExtLoss1", "btExtLoss2Enable", "btLossAtDC"}) r.Enable(key, on1);
         r.Enable("btExtFreq1", on1 && !r.hidden);
         r.Enable("btExtLoss2", on2), r.Enable("btExtFreq2", on2 && !r.hidden);
       }},
      {kPortExt,
       {"bbAutoPortExtSelect", "bbPEMeasShort", "bbPEMeasOpen", "btAutoExtPorts", "btAutoExtMeasShort",
        "btAutoExtMeasOpen", "bbAutoExtMethod", "btAutoExtUserStart", "btAutoExtUserStop", "btAutoExtIncudeLoss",
        "btAutoExtAdjMismatch"},
       [](R r) {
         if (!r.range) return;
         const TScanRange& s = *r.range;
         // These are gathered for both ports in the loop, because the summaries after it need the
         // two ports together.
         bool part[2], shortOn[2], openOn[2];
         for (int p = 0; p < 2; ++p) {
           part[p] = s.GetAutoExtPort(p);
           // The second argument picks the standard: 0 asks for the short, 1 for the open.
           shortOn[p] = r.channel->IsAutoPortExtensionMeasured(p, 0);
           openOn[p] = r.channel->IsAutoPortExtensionMeasured(p, 1);
           if (const TKivButtonBar* page = r.keys.Page("bbAutoPortExtSelect"))
             if (TKivSpeedButton* key = page->GetButton(p)) key->SetChecked(part[p]);
           // On the two measuring pages port p sits at position p + 1, while on the selection page
           // it sits at position p. A port that takes no part is disabled but still shows whether
           // it was measured.
           for (auto [page, measured] : {std::pair{"bbPEMeasShort", shortOn[p]}, std::pair{"bbPEMeasOpen", openOn[p]}})
             if (const TKivButtonBar* bar = r.keys.Page(page))
               if (TKivSpeedButton* key = bar->GetButton(p + 1)) key->SetEnabled(part[p]), key->SetChecked(measured);
         }
         r.Sub("btAutoExtPorts", PortList(part));
         const bool anyShort = shortOn[0] || shortOn[1], anyOpen = openOn[0] || openOn[1];
         // With nothing measured the second line stays empty, unlike the port selection above,
         // which then reads "None".
         r.Sub("btAutoExtMeasShort", anyShort ? PortList(shortOn) : std::string());
         r.Sub("btAutoExtMeasOpen", anyOpen ? PortList(openOn) : std::string());
         r.Check("btAutoExtMeasShort", anyShort), r.Check("btAutoExtMeasOpen", anyOpen);
         CheckRadioAt(r.keys, "bbAutoExtMethod", s.GetAutoExtMethod());
         r.Sub("btAutoExtUserStart", r.HiddenText(ValueWithUnit(s.GetAutoExtUserStart(), 0)));
         r.Sub("btAutoExtUserStop", r.HiddenText(ValueWithUnit(s.GetAutoExtUserStop(), 0)));
         // The span limits can be edited only when the method is the user span and frequencies are
         // not hidden. Their text is written either way.
         const bool user = !r.hidden && s.GetAutoExtMethod() == kAutoExtUserSpan;
         r.Enable("btAutoExtUserStart", user), r.Enable("btAutoExtUserStop", user);
         r.OnOff("btAutoExtIncudeLoss", s.GetAutoExtIncludeLoss()), r.OnOff("btAutoExtAdjMismatch", s.GetAutoExtAdjustMismatch());
         // Measuring needs an engine that is ready, at least one selected port, no frequency
         // offset and a sweep other than the power sweep. If any of these fails, both keys are
         // disabled, while results already measured stay visible.
         const bool measurable = EngineReady(r) && (part[0] || part[1]) && !s.Raw().FomState && s.Plan().SweepType != kSweepPow;
         r.Enable("btAutoExtMeasShort", measurable), r.Enable("btAutoExtMeasOpen", measurable);
       }},

      // ---- trigger
      {kSync, {"bbTrigger"},
       [](R r) {
         // The trigger mode is used directly as the position on the page, so the page's key order
         // has to match the mode's values.
         if (r.range) CheckRadioAt(r.keys, "bbTrigger", r.range->Raw().TriggerMode);
       }},
      // ---- markers of the active trace
      {kSync,
       {"btMarkerAdd", "btMarkerDelete", "btMarkerDelAll", "btMarker2RefMarker", "btRefMarker", "btMarkerEdit",
        "btMarkerSelect", "btMarkerNext", "btMarkerSearch", "btMarkerFunction", "bbActiveMarker"},
       [](R r) {
         if (!r.markers) return;
         const TMarkers& set = *r.markers;
         // A negative index means that no such marker was found. Adding is therefore possible
         // while at least one marker is off, and deleting while at least one is on.
         const bool anyOff = set.GetFirstDisabled() >= 0, anyOn = set.GetLastEnabled() >= 0;
         r.Enable("btMarkerAdd", anyOff), EnableMenu(r, "miMarkerAdd", anyOff);
         for (const char* key : {"btMarkerDelete", "btMarkerDelAll"}) r.Enable(key, anyOn);
         for (const char* item : {"miMarkerDelete", "miMarkerDelAll"}) EnableMenu(r, item, anyOn);
         const TMarker& ref = set.Marker(TMarkers::kReferenceMarker);
         // No active marker counts the same as an active marker that is switched off: the keys
         // that work on it are disabled rather than left as they were.
         const bool on = r.marker && r.marker->Enabled;
         // Moving the active marker to the reference makes sense only between two different
         // markers that are both on, so it is refused when the active one is the reference itself.
         r.Enable("btMarker2RefMarker", on && set.ActiveMarkerIndex() != TMarkers::kReferenceMarker && ref.Enabled);
         r.OnOff("btRefMarker", ref.Enabled);
         r.Menu("miRefMarker", ref.Enabled);
         for (const char* key : {"btMarkerEdit", "btMarkerSelect", "btMarkerNext", "btMarkerSearch", "btMarkerFunction"})
           r.Enable(key, on);
         for (const char* item : {"miMarkerEdit", "miMarkerSelect", "miMarkerNext", "miMarkerSearch", "miMarkerFunction"})
           EnableMenu(r, item, on);
         if (const TKivButtonBar* page = r.keys.Page("bbActiveMarker"))
           for (int i = 0; i < set.MarkerCount(); ++i)
             if (TKivSpeedButton* key = page->GetButtonByTag(i)) {
               // The active index can name a marker that is switched off. Asking for the enabled
               // state as well keeps a disabled key from showing the check mark.
               const bool markerOn = set.Marker(i).Enabled;
               key->SetEnabled(markerOn);
               key->SetChecked(markerOn && i == set.ActiveMarkerIndex());
             }
       }},
      {kSync,
       {"btMarkerMax", "btMarkerMin", "btMaxPeak", "btLeftPeak", "btRightPeak", "btNearPeak", "btNearTarget",
        "btLeftTarget", "btRightTarget", "btMarkerTracking", "btPeakPolPositive", "btPeakPolNegative", "btPeakPolBoth",
        "btPeakExcursion", "btTargetTransPositive", "btTargetTransNegative", "btTargetTransBoth", "btTargetValue",
        "btTargetLine"},
       [](R r) {
         // Without an active marker nothing is written, so these keys keep the values of the last
         // one.
         if (!r.marker) return;
         const TMarker& m = *r.marker;
         // The search function is the index into the key list, whose order must therefore follow
         // the function's values: 4 checks btRightPeak and clears the other eight. A value outside
         // 0 to 8 clears them all. The bound 9 is the length of that list and has to grow with it.
         for (int i = 0; i < 9; ++i) r.Check(kSearchKeys[i], m.MarkerSearch == i);
         r.OnOff("btMarkerTracking", m.Tracking);
         r.Check("btPeakPolPositive", m.PeakPolarity == 0), r.Check("btPeakPolNegative", m.PeakPolarity == 1);
         r.Check("btPeakPolBoth", m.PeakPolarity == 2);
         // Excursion and target are response values, so both take the unit of the trace's response
         // and change it together with the trace's format.
         const std::string unit = r.trace->Scales().GetMarkerUnitsRe();
         r.Sub("btPeakExcursion", ValueWithUnitText(m.PeakExcursion, unit));
         r.Check("btTargetTransPositive", m.TargetTrans == 0), r.Check("btTargetTransNegative", m.TargetTrans == 1);
         r.Check("btTargetTransBoth", m.TargetTrans == 2);
         r.Sub("btTargetValue", ValueWithUnitText(m.TargetValue, unit));
         r.OnOff("btTargetLine", m.TargetLine);
       }},
      {kSync,
       {"btSearchRangeOn", "btSearchRangeLines", "btSearchStart", "btSearchStop", "btBWValue", "btBandwidthSearch",
        "btBandwidthSearchON", "btBandwidthType", "bbBandwidthSearchRef", "btBandwidthSearchRef1", "btMarkerCouple",
        "btSearchRangeCouple"},
       [](R r) {
         // These settings belong to the marker set and not to one marker, so the rule also runs
         // when no marker is active. Markers come only from a trace, which is why the trace and
         // its settings can be read below without a test.
         if (!r.markers) return;
         const TMarkers& set = *r.markers;
         r.OnOff("btSearchRangeOn", set.SearchRange);
         r.Check("btSearchRangeLines", set.SearchRangeLines);
         const std::string x = r.trace->Scales().GetStimulusUnits();
         r.Hidden("btSearchStart", ValueWithUnitText(set.SearchMin, x));
         r.Hidden("btSearchStop", ValueWithUnitText(set.SearchMax, x));
         for (const char* key : {"btSearchStart", "btSearchStop"}) SetBigValue(r, key, !T(r).Transform);
         r.Sub("btBWValue", ValueWithUnitText(set.BandwidthValue, r.trace->Scales().GetMarkerUnitsRe()));
         r.OnOff("btBandwidthSearch", set.BandwidthSearch), r.OnOff("btBandwidthSearchON", set.BandwidthSearch);
         // Only the notch value reads "Notch"; any other value reads "Bandpass".
         r.Sub("btBandwidthType", Tr(set.BandwidthType == kBandwidthNotch ? "Notch" : "Bandpass"));
         CheckRadioByTag(r.keys, "bbBandwidthSearchRef", set.BandwidthRef);
         // The one key here that depends on the active marker: it needs one that exists and is on.
         // The test for null comes first.
         r.Enable("btBandwidthSearchRef1", r.marker && r.marker->Enabled);
         r.Check("btMarkerCouple", r.channel->MarkersCoupled);
         r.OnOff("btSearchRangeCouple", r.channel->MarkersSearchRangeCoupled);
       }},
      {kSync, {"bbMarkerSearch", "bbSearchPeak", "bbTargetSearch", "bbMarkerFunction"},
       [](R r) {
         // The four titles copy the second line of this key as it stands when the rule runs. The
         // rule has to stay behind those that settle the marker selection; a change to that line
         // later in the same run would not show in the titles until the next refresh.
         const TKivSpeedButton* select = r.keys.Key("btMarkerSelect");
         if (!select) return;
         for (const char* page : {"bbMarkerSearch", "bbSearchPeak", "bbTargetSearch", "bbMarkerFunction"})
           SetTitleSub(r, page, select->SubCaption());
       }},
      {kSync,
       {"btStatistics", "btStatisticsON", "btStatRangeON", "bbStatStart", "bbStatStop", "btFlatness", "btFlatnessON",
        "bbFlatnessStart", "bbFlatnessStop", "btRFFilterStats", "btRFFilterStatsON", "bbRFPassbandStart",
        "bbRFPassbandStop", "bbRFStopbandStart", "bbRFStopbandStop", "btMarkerShowMemory", "btMarkerDiscrete"},
       [](R r) {
         if (!r.markers) return;
         const TMarkers& set = *r.markers;
         r.OnOff("btStatistics", set.Statistics), r.OnOff("btStatisticsON", set.Statistics);
         // The text follows the switch, the enabled state follows whether the chosen range is
         // valid. The two are independent, so a disabled key can still read as on. Flatness and
         // the filter statistics below work the same way.
         r.OnOff("btStatRangeON", set.StatRange), r.Enable("btStatRangeON", set.IsStatRangeValid());
         // The start and stop choices are matched by tag and not by position, so keys can be
         // reordered on these pages without touching the rule. A stored value that no key carries
         // clears the page's choice.
         CheckRadioByTag(r.keys, "bbStatStart", set.StatStart), CheckRadioByTag(r.keys, "bbStatStop", set.StatStop);
         r.OnOff("btFlatness", set.Flatness), r.OnOff("btFlatnessON", set.Flatness);
         r.Enable("btFlatnessON", set.IsFlatnessRangeValid());
         CheckRadioByTag(r.keys, "bbFlatnessStart", set.FlatnessStart);
         CheckRadioByTag(r.keys, "bbFlatnessStop", set.FlatnessStop);
         r.OnOff("btRFFilterStats", set.RFFilterStats), r.OnOff("btRFFilterStatsON", set.RFFilterStats);
         // The switch for the filter statistics asks only for a valid passband; the stopband has
         // no part in the enabled state.
         r.Enable("btRFFilterStatsON", set.IsPassbandValid());
         CheckRadioByTag(r.keys, "bbRFPassbandStart", set.PassbandStart);
         CheckRadioByTag(r.keys, "bbRFPassbandStop", set.PassbandStop);
         CheckRadioByTag(r.keys, "bbRFStopbandStart", set.StopbandStart);
         CheckRadioByTag(r.keys, "bbRFStopbandStop", set.StopbandStop);
         r.OnOff("btMarkerShowMemory", set.MemoryValue);
         r.OnOff("btMarkerDiscrete", set.Discrete);
       }},
      // ---- traces of the active channel
      {kSync,
       {"btActiveChanTrace", "btActiveTrace", "btNextTrace", "btPrevTrace", "btMaximizeTrace", "bbActiveTrace",
        "bbActiveChannel"},
       [](R r) {
         // Stands before the channel test on purpose of order: it needs only the analyzer, and
         // with no active window the index names no key, so the page's old choice is cleared
         // before the rule returns.
         CheckRadioAt(r.keys, "bbActiveChannel", r.main.Analyzer().ActiveView());
         if (!r.channel) return;
         const int n = r.channel->TraceCount();
         // Choosing a channel or trace is useful as soon as there are two of either. With one
         // trace in each of two windows this key is enabled, while the four trace keys below are
         // not.
         r.Enable("btActiveChanTrace", n > 1 || r.main.Analyzer().ViewCount() > 1);
         for (const char* key : {"btActiveTrace", "btNextTrace", "btPrevTrace", "btMaximizeTrace"}) r.Enable(key, n > 1);
         for (const char* item : {"miActiveTrace", "miNextTrace", "miPrevTrace", "miMaximizeTrace"}) EnableMenu(r, item, n > 1);
         // The trace index is the position on the page. The keys are then enabled up to the trace
         // count: with three traces, positions 0 to 2 are enabled and the rest disabled.
         CheckRadioAt(r.keys, "bbActiveTrace", r.channel->ActiveTraceIndex);
         if (const TKivButtonBar* page = r.keys.Page("bbActiveTrace"))
           for (int i = 0; i < page->ButtonCount(); ++i) page->GetButton(i)->SetEnabled(i < n);
         // The view needs no test of its own, since a channel in the reads was taken from it.
         r.Check("btMaximizeTrace", r.view->IsMaximized());
         r.Menu("miMaximizeTrace", r.view->IsMaximized());
       }},
      // ---- conversion
      {kSync, {"bbConvFunction", "btConversionOn", "btConversion"},
       [](R r) {
         if (!r.trace) return;
         CheckRadioAt(r.keys, "bbConvFunction", T(r).ConvFunction);
         // The switch is shown on the key that sets it and on the key that opens the page. Whether
         // btConversion can be pressed is decided by the later rule on the frequency offset.
         r.OnOff("btConversionOn", T(r).Conversion), r.OnOff("btConversion", T(r).Conversion);
       }},
      {kSync, {"btConvMatrixOn", "btConvMatrix", "bbConvMatrixFunction"},
       [](R r) {
         if (!r.range) return;
         const SimulatorSettings& s = r.range->Fixture();
         r.OnOff("btConvMatrixOn", s.MatrixConvEnabled), r.OnOff("btConvMatrix", s.MatrixConvEnabled);
         // The stored type is unsigned and the position is a signed int. Limiting it to 1000 first
         // keeps a very large value from turning into a meaningless position in the cast.
         CheckRadioAt(r.keys, "bbConvMatrixFunction", static_cast<int>(std::min(s.MatrixConvType, 1000u)));
       }},
      // ---- tests of the active trace
      {kSync,
       {"btLimitTestOn", "btLimitTest", "btShowLimit", "btLimitDelete", "btLimitClear", "bbLimitEdit",
        "btLimitStimulusOfs", "btLimitResponseOfs"},
       [](R r) {
         if (!r.trace) return;
         const TLimitLine& line = r.trace->Limits().GetLimitLine();
         r.OnOff("btLimitTestOn", T(r).LimitTest), r.OnOff("btLimitTest", T(r).LimitTest);
         r.OnOff("btShowLimit", line.ShowLimit);
         TLimitEdit& edit = r.main.Controllers().Cellar().Editors().LimitEdit1;
         // The row comes from the editor and the count from the model. With three segments, rows 0
         // to 2 can be deleted; row 3 is the empty last one and cannot.
         r.Enable("btLimitDelete", NamesRow(edit.GetCurrentRow(), line.SegmentCount()));
         r.Enable("btLimitClear", line.SegmentCount() > 0);
         if (InFront(r, "bbLimitEdit")) edit.Fill(r.trace);
         // The stimulus offset is hidden under the security level along with the frequencies; the
         // response offset below is no frequency and is always shown.
         r.Hidden("btLimitStimulusOfs", ValueWithUnitText(line.StimulusOffset, r.trace->Scales().GetStimulusUnits()));
         SetBigValue(r, "btLimitStimulusOfs", !T(r).Transform);
         r.Sub("btLimitResponseOfs", ValueWithUnitText(line.ResponseOffset, r.trace->Scales().GetMarkerUnitsRe()));
       }},
      {kSync,
       {"btFailSignOn", "btFailSignLink1", "btFailSignLink2", "btFailSignLink3", "btBandLimitFailSignOn",
        "btFailSignXPos1", "btFailSignYPos1"},
       [](R r) {
         if (!r.view) return;
         // One setting of the window is shown on five keys, one for each place that leads to it,
         // so they have to be written together.
         for (const char* key : {"btFailSignOn", "btFailSignLink1", "btFailSignLink2", "btFailSignLink3", "btBandLimitFailSignOn"})
           r.OnOff(key, r.view->ShowFailSign());
         // Three exact percentages read as words and the others as numbers: for the horizontal
         // position 0 gives "Left", 50 "Center", 100 "Right" and 37 "37 %". The words are
         // translated, the number is not.
         auto place = [](int percent, const char* low, const char* high) {
           if (percent == 0) return Tr(low);
           if (percent == 50) return Tr("Center");
           if (percent == 100) return Tr(high);
           return PercentText(percent);
         };
         r.Sub("btFailSignXPos1", place(r.view->FailSignXPos(), "Left", "Right"));
         r.Sub("btFailSignYPos1", place(r.view->FailSignYPos(), "Top", "Bottom"));
       }},
      {kSync, {"btBandLimitTestOn", "btShowBandLimitLines", "btBandLimitStart", "btBandLimitStop", "btBandLimitType"},
       [](R r) {
         if (!r.trace) return;
         const TBandLimit& band = r.trace->Limits().GetBandLimit();
         // The unit comes from the sweep plan, while the limit line rule above takes the trace's
         // own stimulus unit.
         const std::string unit = r.range->Plan().GetStimulusUnitText();
         r.OnOff("btBandLimitTestOn", T(r).BandLimitTest), r.OnOff("btShowBandLimitLines", band.ShowBandLines());
         r.Hidden("btBandLimitStart", ValueWithUnitText(band.BandStart(), unit));
         r.Hidden("btBandLimitStop", ValueWithUnitText(band.BandStop(), unit));
         // Zero is the positive type and any other value reads "Negative".
         r.Sub("btBandLimitType", Tr(band.BandType() != 0 ? "Negative" : "Positive"));
       }},
      {kSync,
       {"bbPeakLimitsType", "btPeakLimits", "btPeakLimitsLink", "btShowPeakLimitLines", "btPeakLimitStart",
        "btPeakLimitStop", "btPeakLimitBegin", "btPeakLimitEnd", "btPeakLimitType"},
       [](R r) {
         if (!r.trace) return;
         const TPeakLimits& peak = r.trace->Limits().GetPeakLimits();
         // The type decides which pairs of limits apply: 0 enables both the stimulus and the
         // response pair, 1 the stimulus pair only, 2 the response pair only. Any other value
         // disables all four keys, though their texts are still written.
         const int type = peak.PeakLimitType();
         CheckRadioAt(r.keys, "bbPeakLimitsType", type);
         r.OnOff("btPeakLimits", T(r).PeakLimitsTest), r.OnOff("btPeakLimitsLink", T(r).PeakLimitsTest);
         r.OnOff("btShowPeakLimitLines", peak.ShowPeakLimits());
         const std::string x = r.range->Plan().GetStimulusUnitText(), y = r.trace->Scales().GetMarkerUnitsRe();
         r.Sub("btPeakLimitStart", ValueWithUnitText(peak.PeakLimitStimulusStart(), x));
         r.Sub("btPeakLimitStop", ValueWithUnitText(peak.PeakLimitStimulusStop(), x));
         r.Enable("btPeakLimitStart", type == 0 || type == 1), r.Enable("btPeakLimitStop", type == 0 || type == 1);
         r.Sub("btPeakLimitBegin", ValueWithUnitText(peak.PeakLimitResponseBegin(), y));
         r.Sub("btPeakLimitEnd", ValueWithUnitText(peak.PeakLimitResponseEnd(), y));
         r.Enable("btPeakLimitBegin", type == 0 || type == 2), r.Enable("btPeakLimitEnd", type == 0 || type == 2);
         // The coding differs from the band limit's type: here 1 is positive and everything else,
         // zero included, reads "Negative".
         r.Sub("btPeakLimitType", Tr(peak.PeakLimitPolarity() == 1 ? "Positive" : "Negative"));
       }},
      {kSync,
       {"btRippleTest", "btRippleLimitLink", "btShowRippleLimit", "bbShowRippleValue", "btShowRippleBand",
        "btRippleLimitDelete", "btRippleLimitClear", "bbRippleLimitEdit"},
       [](R r) {
         if (!r.trace) return;
         const TRippleLimit& ripple = r.trace->Limits().GetRippleLimit();
         r.OnOff("btRippleTest", T(r).RippleLimitTest), r.OnOff("btRippleLimitLink", T(r).RippleLimitTest);
         r.OnOff("btShowRippleLimit", ripple.RLimShow);
         // The stored value is the position of the key on the page that chooses how the ripple
         // value is shown.
         CheckRadioAt(r.keys, "bbShowRippleValue", ripple.RLimShowValue);
         // PortText serves here as a plain number from 1: the band stored as 0 reads "1".
         r.Sub("btShowRippleBand", PortText(ripple.RLimShowBand));
         TRippleLimitEdit& edit = r.main.Controllers().Cellar().Editors().RippleLimitEdit1;
         // As with the limit table, a row beyond the last band cannot be deleted, and clearing
         // needs at least one band.
         r.Enable("btRippleLimitDelete", NamesRow(edit.GetCurrentRow(), ripple.BandCount()));
         r.Enable("btRippleLimitClear", ripple.BandCount() > 0);
         if (InFront(r, "bbRippleLimitEdit")) edit.Fill(r.trace);
       }},
  });
  // The power calibration group goes in at this place, after the tests of the trace and before the
  // colour and fixture rules. Moving the call moves the whole group in the refresh order.
  Append(rules, PowerCalibrationRules());
  Append(rules, {
      {kSync, {"btColorTraceR", "btColorTraceG", "btColorTraceB"}, [](R r) { r.main.Controllers().DisplayLook().RefreshColorKeys(); }},
      // ---- fixture simulator
      {kSync,
       {"btFixtSimEnable", "btFixtureSim", "btPortZConvOn", "btPortZConv", "btPortZConvMethod", "btPort1ConvZ0Real",
        "btPort1ConvZ0Imag", "btPort2ConvZ0Real", "btPort2ConvZ0Imag", "btDmbPort1File", "btDmbPort2File",
        "btEmbPort1File", "btEmbPort2File", "btDmbEnabled", "btEmbEnabled", "btDeEmbedding", "btEmbedding",
        "btDmbPort1On", "btDmbPort2On", "btEmbPort1On", "btEmbPort2On"},
       [](R r) {
         if (!r.range) return;
         const SimulatorSettings& s = r.range->Fixture();
         // Both keys show the simulator's main switch. Whether btFixtureSim can be pressed is left
         // to the later rule on the frequency offset.
         r.OnOff("btFixtSimEnable", s.Simulator), r.OnOff("btFixtureSim", s.Simulator);
         r.OnOff("btPortZConvOn", s.ZConvEnabled), r.OnOff("btPortZConv", s.ZConvEnabled);
         // Only the value 1 reads "Power Waves"; any other reads "Travelling Waves".
         r.Sub("btPortZConvMethod", Tr(s.RenormalizationTheory == 1 ? "Power Waves" : "Travelling Waves"));
         // The first index is the port, the second the part of the impedance, real before
         // imaginary. In the two tables further down the first index is the function, de-embedding
         // before embedding, and the second the port.
         const char* const z[2][2] = {{"btPort1ConvZ0Real", "btPort1ConvZ0Imag"}, {"btPort2ConvZ0Real", "btPort2ConvZ0Imag"}};
         for (int p = 0; p < 2; ++p)
           r.Sub(z[p][0], ValueWithUnit(s.ZConvValue[p].re, 6)), r.Sub(z[p][1], ValueWithUnit(s.ZConvValue[p].im, 6));
         // A port without a file shows "--" instead of an empty line.
         auto file = [](const std::string& name) { return name.empty() ? std::string("--") : name; };
         const char* const files[2][2] = {{"btDmbPort1File", "btDmbPort2File"}, {"btEmbPort1File", "btEmbPort2File"}};
         const char* const ports[2][2] = {{"btDmbPort1On", "btDmbPort2On"}, {"btEmbPort1On", "btEmbPort2On"}};
         for (int p = 0; p < 2; ++p) {
           r.Sub(files[0][p], file(s.DmbFile[p])), r.Sub(files[1][p], file(s.EmbFile[p]));
           // A port can be switched only once it has a file. The stored switch is still shown, so
           // a port without a file may read as on while its key is disabled.
           r.OnOff(ports[0][p], s.DmbEnabledPort[p]), r.Enable(ports[0][p], !s.DmbFile[p].empty());
           r.OnOff(ports[1][p], s.EmbEnabledPort[p]), r.Enable(ports[1][p], !s.EmbFile[p].empty());
         }
         r.OnOff("btDmbEnabled", s.DmbEnabled), r.OnOff("btDeEmbedding", s.DmbEnabled);
         r.OnOff("btEmbEnabled", s.EmbEnabled), r.OnOff("btEmbedding", s.EmbEnabled);
         // These keys carry a check mark besides the second line, both from the same switch.
         r.Check("btPortZConv", s.ZConvEnabled), r.Check("btDeEmbedding", s.DmbEnabled), r.Check("btEmbedding", s.EmbEnabled);
         // The check mark and the second line of this key mean different things: the line shows
         // the main switch, the mark shows that at least one of the three functions is on. With
         // the simulator off and de-embedding on, the key reads as off and is checked.
         r.Check("btFixtSimEnable", s.ZConvEnabled || s.DmbEnabled || s.EmbEnabled);
       }},
      // ---- marker readout
      {kSync, {"btMarkerXPos", "btMarkerYPos", "btMarkerActiveOnly", "bbMarkerAlign", "btMarkerHorzAlign"},
       [](R r) {
         if (!r.trace) return;
         // The position is stored as a fraction. Rounding matters, because 0.29 * 100 comes out
         // slightly below 29 in floating point and a plain cast would show "28 %".
         auto percent = [](double x) { return PercentText(static_cast<int>(std::lround(x * 100))); };
         r.Sub("btMarkerXPos", percent(T(r).MarkerXPos));
         r.Sub("btMarkerYPos", percent(T(r).MarkerYPos));
         r.Check("btMarkerActiveOnly", r.channel->MarkerActiveOnly);
         CheckRadioAt(r.keys, "bbMarkerAlign", r.channel->MarkerAlign);
         // Alignment is offered only while the markers are coupled; the chosen alignment stays
         // checked on its page either way.
         r.Enable("btMarkerHorzAlign", r.channel->MarkersCoupled);
       }},
      // ---- frequency offset
      {kSync,
       {"btFOMStatus", "btFreqOffset", "btFOMMult1", "btFOMDiv1", "btFOMOffset1", "btFOMStart1", "btFOMStop1",
        "btFOMMult2", "btFOMDiv2", "btFOMOffset2", "btFOMStart2", "btFOMStop2", "btFOMAdjEnable", "btOffsetAdjustLink",
        "btFOMAdjValue", "btAdjustPorts", "btFOMAdjExecute", "btFOMAdjPeriod", "btFOMAdjPath"},
       [](R r) {
         if (!r.range) return;
         const TScanRange& s = *r.range;
         r.OnOff("btFOMStatus", s.Raw().FomState), r.OnOff("btFreqOffset", s.Raw().FomState);
         for (int p = 0; p < 2; ++p) {
           // The order within a row of the key table is fixed: multiplier, divisor, offset, start,
           // stop. The indexes below rely on it.
           const char* const* k = kFomPortKeys[p];
           r.Sub(k[0], FormatGeneral(s.Raw().GetFomMultiplier(p), 15));
           r.Sub(k[1], IntText(s.Raw().GetFomDivider(p)));
           r.Hidden(k[2], ValueWithUnit(s.Raw().GetFomOffset(p), 0));
           // A star after the value marks a port start that is not valid, and likewise the stop
           // below. The star is part of the text handed on, so under the security level it
           // disappears together with the value.
           r.Hidden(k[3], ValueWithUnit(s.Raw().GetFomPortStart(p), 0) + (s.Raw().IsFomPortStartValid(p) ? "" : "*"));
           r.Hidden(k[4], ValueWithUnit(s.Raw().GetFomPortStop(p), 0) + (s.Raw().IsFomPortStopValid(p) ? "" : "*"));
         }
         r.OnOff("btFOMAdjEnable", s.Raw().FomAdjEnabled), r.OnOff("btOffsetAdjustLink", s.Raw().FomAdjEnabled);
         r.Sub("btFOMAdjValue", ValueWithUnit(s.Raw().FomAdjValue, 0));
         // One key serves two meanings, so both of its lines are written in both branches. Between
         // source and receivers it says which of the two is adjusted; between ports it lists the
         // ports that are adjusted.
         if (s.Raw().OffsetType == kOffsetSrcR) {
           SetCaption(r, "btAdjustPorts", Tr("Adjust"));
           r.Sub("btAdjustPorts", Tr(s.Raw().FomAdjRcvSrcSelector == kFomAdjReceiver ? "Receivers" : "Source"));
         } else {
           SetCaption(r, "btAdjustPorts", Tr("Adjusted Port"));
           std::string ports;
           for (int p = 0; p < 2; ++p)
             if (s.Raw().GetFomAdjPort(p)) ports += (ports.empty() ? "" : ", ") + PortText(p);
           // With neither port chosen the line reads the translated "None"; with both it reads "1,
           // 2".
           r.Sub("btAdjustPorts", ports.empty() ? Tr("None") : ports);
         }
         // One condition governs both keys below and also the text of the period.
         const bool applicable = s.Raw().IsFomAdjApplicable();
         r.Enable("btFOMAdjExecute", applicable), r.Enable("btFOMAdjPeriod", applicable);
         // The period is shown only if it is not zero and the adjustment applies. A stored period
         // therefore reads "OFF" while the adjustment does not apply, and shows again once it
         // does.
         r.Sub("btFOMAdjPeriod", s.Raw().FomAdjPeriod != 0 && applicable ? IntText(s.Raw().FomAdjPeriod) + " " + UnitSymbol(3) : Tr("OFF"));
         r.Sub("btFOMAdjPath", s.Raw().FomAdjPath != 0 ? "2->1 (S12)" : "1->2 (S21)");
       }},
      // ---- availability by the frequency offset and the model
      {kSync, {"btVectirMixerCal", "btGating", "btTransform", "btFixtureSim", "btConversion"},
       [](R r) {
         if (!r.range) return;
         // This rule writes enabled states only. The second lines of btFixtureSim and btConversion
         // come from earlier rules, those of btGating and btTransform from later ones, so each of
         // these keys is complete only after both of its rules have run.
         const bool fom = r.range->Raw().FomState;
         // A frequency offset rules out all five functions. The hardware adds its own limits: the
         // model type for the mixer calibration, the hardware family for gating and transform.
         const bool mixer = !fom && !NoVectorMixer(r.device), timeDomain = !fom && !NoTimeDomain(r.device);
         r.Enable("btVectirMixerCal", mixer), EnableMenu(r, "miVectirMixerCal", mixer);
         for (const char* key : {"btGating", "btTransform"}) r.Enable(key, timeDomain);
         for (const char* item : {"miGating", "miTransform"}) EnableMenu(r, item, timeDomain);
         for (const char* key : {"btFixtureSim", "btConversion"}) r.Enable(key, !fom);
         for (const char* item : {"miFixtureSim", "miConversion"}) EnableMenu(r, item, !fom);
       }},
      // ---- offset type
      {kSync, {"btOffsetTypePort", "btOffsetTypeSrcRcv", "btFOMPort1", "btFOMPort2", "bbFreqOffsetPort1", "bbFreqOffsetPort2"},
       [](R r) {
         if (!r.range) return;
         const int type = r.range->Raw().OffsetType;
         r.Check("btOffsetTypePort", type == kOffsetPort), r.Check("btOffsetTypeSrcRcv", type == kOffsetSrcR);
         // An unknown type has already cleared both check marks; the captions are left as they
         // are, because neither pair of names would fit.
         if (type != kOffsetPort && type != kOffsetSrcR) return;
         // The two port keys and the titles of their pages get the same pair of names, so the page
         // opened always repeats the key that leads to it.
         const std::string a = Tr(type == kOffsetPort ? "Port1" : "Source");
         const std::string b = Tr(type == kOffsetPort ? "Port2" : "Receivers");
         SetCaption(r, "btFOMPort1", a), SetCaption(r, "btFOMPort2", b);
         SetTitleSub(r, "bbFreqOffsetPort1", a), SetTitleSub(r, "bbFreqOffsetPort2", b);
       }},
      // ---- factory corrections
      {kSync, {"btFactoryCalEnabled", "btRcvCorrection", "btIfswCorrection", "btIfswLink"},
       [](R r) {
         if (!r.range) return;
         r.OnOff("btFactoryCalEnabled", r.range->Raw().SystemCorrection);
         r.Menu("miFactoryCalEnabled", r.range->Raw().SystemCorrection);
         r.OnOff("btRcvCorrection", r.range->Raw().RcvCorrection);
         // The correction is shown on its own key and on the key that leads to it.
         r.OnOff("btIfswCorrection", r.range->Raw().IfswCorrection), r.OnOff("btIfswLink", r.range->Raw().IfswCorrection);
       }},

      // ---- format and scale
      {kTrail, {"bbFormat", "bbSmith", "bbPolar"},
       [](R r) {
         if (!r.trace) return;
         const int f = T(r).FormatType;
         // The format index is checked before it is used to read the format. An index outside the
         // list gives -1, which falls into the branch that clears all three pages.
         const int kind = f >= 0 && f < static_cast<int>(r.trace->Count()) ? r.trace->Format(f).ChartKind : -1;
         if (kind < 0 || kind > 2) {
           for (const char* page : {"bbFormat", "bbSmith", "bbPolar"}) CheckRadioByTag(r.keys, page, kNoTag);
           return;
         }
         // The chart kind picks the page and the format index is the tag on it, so the tags on all
         // three pages are numbers from the one list of formats.
         CheckRadioByTag(r.keys, kind == 0 ? "bbFormat" : kind == 1 ? "bbSmith" : "bbPolar", f);
         r.Menu("miSmithLink", kind == 1), r.Menu("miPolarLink", kind == 2);
       }},
      {kTrail, {"btTouchIncludeTrace"},
       [](R r) {
         if (!r.trace) return;
         const int f = T(r).FormatType;
         const int kind = r.trace->GetChartKind();
         // The trace can be included only for an S-parameter, and then only in formats 0, 5 or 6
         // or on a chart of kind 1 or 2.
         const bool fits = r.trace->Kind() == kMeasSParameter && (f == 0 || f == 5 || f == 6 || kind == 1 || kind == 2);
         r.Enable("btTouchIncludeTrace", fits);
         // The mark needs the stored wish and a fitting trace. The wish itself is not changed, so
         // the mark returns as soon as the trace fits again.
         r.Check("btTouchIncludeTrace", fits && r.main.Analyzer().StateKeys().TouchIncludeTrace);
       }},
      // The save type and the Touchstone options are the window's own values, set by keys, the
      // menu and remote commands alike; the one-port file's port has no radio keys of its own.
      {kTrail, {"bbSaveType", "bbTouchType", "bbS2PFormat", "bbS2PSeparator"},
       [](R r) {
         // Read from the analyzer and not from a channel, so the rule has no early return and also
         // works with no active window.
         const auto& k = r.main.Analyzer().StateKeys();
         CheckRadioAt(r.keys, "bbSaveType", k.SaveTypeSelect);
         CheckRadioAt(r.keys, "bbTouchType", k.TouchType);
         CheckRadioAt(r.keys, "bbS2PFormat", k.TouchFormat);
         CheckRadioAt(r.keys, "bbS2PSeparator", k.TouchSeparator);
         r.Menu("miS1PPort1", k.S1PPort == 0), r.Menu("miS1PPort2", k.S1PPort == 1);
       }},
      {kTrail,
       {"btDivisions", "btScaleDiv", "btRefPosition", "btRefValue", "btAutoRef", "btReferenceLevelTrack",
        "bbRefTrackMethod", "btPhaseOffset"},
       [](R r) {
         if (!r.trace) return;
         const TFormat& f = r.trace->CurrentFormat();
         // The rectangular chart, kind 0, is needed for divisions and reference position.
         // Reference value and automatic reference also need tracking to be off: on a rectangular
         // chart with tracking on, btRefPosition is enabled and btRefValue is not.
         const bool rect = f.ChartKind == 0, free = rect && !T(r).ReferenceLevelTrack;
         r.Sub("btDivisions", IntText(r.view->Divisions())), r.Enable("btDivisions", rect);
         EnableMenu(r, "miDivisions", rect), EnableMenu(r, "miRefPosition", rect);
         EnableMenu(r, "miRefValue", free), EnableMenu(r, "miAutoRef", free);
         r.Sub("btScaleDiv", ValueWithUnitText(f.ScaleDiv, r.trace->Scales().GetScaleUnits()));
         r.Sub("btRefPosition", IntText(f.ReferencePosition)), r.Enable("btRefPosition", rect);
         // The reference value takes the trace's unit, while the scale above takes the unit per
         // division.
         r.Sub("btRefValue", ValueWithUnitText(f.ReferenceValue, r.trace->Scales().GetTraceUnits()));
         r.Enable("btRefValue", free), r.Enable("btAutoRef", free);
         r.OnOff("btReferenceLevelTrack", T(r).ReferenceLevelTrack), r.Enable("btReferenceLevelTrack", rect);
         CheckRadioAt(r.keys, "bbRefTrackMethod", T(r).RefTrackMethod);
         r.Sub("btPhaseOffset", ValueWithUnit(T(r).PhaseOffset, 7));
       }},
      // ---- electrical delay
      {kTrail, {"btEDelay", "btEDDistance", "btEDVelocityFactor", "bbEDDistUnits", "btEDCutoff", "btEDMedia"},
       [](R r) {
         if (!r.trace) return;
         // Turns the distance unit's position on its page into the unit kind to print: 0, 1 and 2
         // give 15, 16 and 20.
         static constexpr int kDistUnit[] = {15, 16, 20};
         // Checked against the table's range below before it is used as an index, with 15 as the
         // fallback. The page gets the raw value, so a value outside the range prints a unit but
         // checks no key.
         const int u = T(r).EDDistUnits;
         r.Sub("btEDelay", ValueWithUnit(T(r).ElectricalDelay, 3));
         r.Sub("btEDDistance",
               ValueWithUnit(r.trace->Response().GetElectricalDistance(), InRange(u, 0, 2) ? kDistUnit[u] : 15));
         r.Sub("btEDVelocityFactor", Str_Mult(T(r).EDVelocityFactor));
         CheckRadioAt(r.keys, "bbEDDistUnits", u);
         r.Sub("btEDCutoff", ValueWithUnit(T(r).EDCutoff, 0));
         r.Sub("btEDMedia", Tr(T(r).EDMedia == 1 ? "Wavegiude" : "Coax"));
       }},
      // ---- traces, display and memories
      {kTrail, {"bbNumTraces", "bbTraceDisplay", "bbTraceMath", "btStackMemory", "bbActiveMemory", "bbHoldType"},
       [](R r) {
         // Position 0 stands for one trace, hence the minus one. It needs only the channel and so
         // comes before the test for a trace.
         if (r.channel) CheckRadioAt(r.keys, "bbNumTraces", r.channel->TraceCount() - 1);
         if (!r.trace) return;
         CheckRadioAt(r.keys, "bbTraceDisplay", T(r).TraceDisplay);
         CheckRadioAt(r.keys, "bbTraceMath", T(r).DataMath);
         // Stacking also decides, in the next rule, whether an active memory can be chosen.
         r.OnOff("btStackMemory", T(r).StackMemory), r.Menu("miStackMemory", T(r).StackMemory);
         CheckRadioAt(r.keys, "bbActiveMemory", T(r).ActiveMemory);
         CheckRadioAt(r.keys, "bbHoldType", T(r).HoldType);
       }},
      {kTrail,
       {"btTraceMemory", "btTraceDataMemory", "btTraceMath", "btActiveMemoryLink", "btEraseMemoryLink", "btEraseMemoryAll",
        "bbEraseMemory"},
       [](R r) {
         if (!r.trace) return;
         // The count of stored memories drives the whole rule: with none, the display, mathematics
         // and erase keys are all disabled.
         const int m = r.trace->Memories().MemoryCount();
         for (const char* key : {"btTraceMemory", "btTraceDataMemory", "btTraceMath", "btEraseMemoryLink", "btEraseMemoryAll"})
           r.Enable(key, m > 0);
         // Choosing the active memory needs at least two of them and stacking on. With three
         // memories and stacking off the key stays disabled.
         r.Enable("btActiveMemoryLink", m > 1 && T(r).StackMemory);
         EnableMenu(r, "miActiveMemoryLink", m > 1 && T(r).StackMemory);
         for (const char* item : {"miDispMemory", "miDispDataMemory", "miTraceMath", "miEraseMemoryAll"}) EnableMenu(r, item, m > 0);
         // The menu has a separate item for erasing a single memory, enabled for exactly one; with
         // none or several it is off.
         EnableMenu(r, "miEraseMemorySolo", m == 1);
         // With one memory the key erases at once; with more it opens the list of memories.
         if (TKivSpeedButton* erase = r.keys.Key("btEraseMemoryLink")) erase->SetLink(m >= 2 ? r.keys.Page("bbEraseMemory") : nullptr);
         // The position on both pages is the memory's index: with two memories, positions 0 and 1
         // are enabled. The loop also stops at kMaxMemories, so keys placed behind the memories on
         // a page are left alone.
         for (const char* page : {"bbActiveMemory", "bbEraseMemory"})
           if (const TKivButtonBar* p = r.keys.Page(page))
             for (int i = 0; i < p->ButtonCount() && i < kMaxMemories; ++i) p->GetButton(i)->SetEnabled(i < m);
       }},
      {kTrail, {"btShowTitle"},
       [](R r) {
         if (r.view) r.Check("btShowTitle", r.view->GetShowTitle());
       }},
      // ---- stimulus, averaging and smoothing
      {kTrail, {"btIFBW", "btIFBW2", "btDelay", "btSweepTime", "btAverEnabled", "btAverFactor"},
       [](R r) {
         if (!r.range) return;
         const TScanRange& s = *r.range;
         // Two keys on different pages show the same bandwidth, so the text is made once.
         const std::string ifbw = ValueWithUnit(s.Plan().IFBW, 0);
         r.Sub("btIFBW", ifbw), r.Sub("btIFBW2", ifbw);
         r.Sub("btDelay", ValueWithUnit(s.Plan().Delay, 3));
         const double time = s.Plan().GetSweepTime();
         // A sweep time of zero stands for the automatic time: the key then reads "AUTO" and is
         // disabled. Otherwise the time is rounded to five significant digits for display only.
         r.Enable("btSweepTime", time != 0);
         r.Sub("btSweepTime", time != 0 ? ValueWithUnit(RoundToSignificant(5, time), 3) : Tr("AUTO"));
         r.OnOff("btAverEnabled", s.Raw().AveragingEnabled), r.Menu("miAverEnabled", s.Raw().AveragingEnabled);
         r.Sub("btAverFactor", IntText(s.Raw().AveragingFactor));
       }},
      // ---- the VCO forced on the engine's synthesizer model
      {kTrail, {"btVCOCalNum"},
       [](R r) {
         // Without an engine a null model is passed on, so the key is written in that case too. A
         // result of 0 means that none is forced and reads "AUTO".
         const int vco = GetSelectedVco(r.engine ? r.engine->Model() : nullptr);
         r.Sub("btVCOCalNum", vco == 0 ? Tr("AUTO") : IntText(vco));
       }},
      {kTrail, {"btSmoothing", "btSmoAperture"},
       [](R r) {
         if (!r.trace) return;
         r.OnOff("btSmoothing", T(r).Smoothing), r.Menu("miSmoothing", T(r).Smoothing);
         r.Sub("btSmoAperture", General6(T(r).SmoAperture) + " %");
       }},
      {kTrail, {"btStart", "btStop", "btCenter", "btSpan", "bbSweepType", "btReverseSweep", "btPoints"},
       [](R r) {
         if (!r.range) return;
         const TScanRange& s = *r.range;
         // In a power sweep the four values are not frequencies, so they stay visible under the
         // security level. In every other sweep type they are hidden.
         const bool hide = r.hidden && s.Plan().SweepType != kSweepPow, segment = s.Plan().SweepType == kSweepSegm;
         const std::string unit = s.Plan().GetStimulusUnitText();
         const double values[] = {s.Plan().GetSweepStart(), s.Plan().GetSweepStop(), s.Plan().GetSweepCenter(), s.Plan().GetSweepSpan()};
         const char* const keys[] = {"btStart", "btStop", "btCenter", "btSpan"};
         // Values and keys are two lists in the same order and have to be changed together.
         for (int i = 0; i < 4; ++i) {
           r.Sub(keys[i], hide ? std::string(kHiddenValueText) : ValueWithUnitText(values[i], unit));
           // In a segment sweep the segment table sets the limits, so the four keys show them but
           // cannot be pressed.
           r.Enable(keys[i], !hide && !segment);
         }
         CheckRadioAt(r.keys, "bbSweepType", s.Plan().SweepType);
         r.OnOff("btReverseSweep", s.Raw().ReverseSweep);
         // The number of points also comes from the segment table in that sweep type. It is no
         // frequency and is never hidden.
         r.Sub("btPoints", IntText(s.Plan().GetPointCount())), r.Enable("btPoints", !segment);
       }},
      {kTrail,
       {"btPower", "btPort1Power", "btPort2Power", "btPortPowerLink", "btPowerCouple", "btSlope", "btSlopeEnable", "btFixFreq"},
       [](R r) {
         if (!r.range) return;
         const TScanRange& s = *r.range;
         const std::string dbm = " " + UnitSymbol(2);
         // Port 0's power appears on the common key and on the first port's key.
         r.Sub("btPower", General6(s.Plan().GetPortPower(0)) + dbm), r.Sub("btPort1Power", General6(s.Plan().GetPortPower(0)) + dbm);
         r.Sub("btPort2Power", General6(s.Plan().GetPortPower(1)) + dbm);
         // Coupling decides which way the power is set: coupled enables the common key and closes
         // the page of separate ports, uncoupled does the reverse. One of the two is therefore
         // always available.
         r.Enable("btPower", s.Plan().PortCouple), r.Enable("btPortPowerLink", !s.Plan().PortCouple);
         EnableMenu(r, "miPower", s.Plan().PortCouple), EnableMenu(r, "miPortPowerLink", !s.Plan().PortCouple);
         r.OnOff("btPowerCouple", s.Plan().PortCouple), r.Menu("miPortCouple", s.Plan().PortCouple);
         r.Sub("btSlope", General6(s.Plan().PowerSlope) + " dB/GHz");
         r.OnOff("btSlopeEnable", s.Plan().PowerSlopeEnable), r.Menu("miSlopeEnable", s.Plan().PowerSlopeEnable);
         // This is a frequency, so it follows the security level in both text and enabled state,
         // unlike the power values above.
         r.Hidden("btFixFreq", ValueWithUnit(s.Plan().FixedFrequency, 0));
       }},
      // ---- segment table
      {kTrail,
       {"btSegmMode", "bbSegmEdit", "btSegmAdd", "btListIFBW", "btListPower", "btListDelay", "btSegmDelete",
        "btSegmDisplay"},
       [](R r) {
         if (!r.range) return;
         const TScanRange& s = *r.range;
         r.Sub("btSegmMode", Tr(s.Plan().SegmCenterPriority ? "Center/Span" : "Start/Stop"));
         if (InFront(r, "bbSegmEdit")) r.main.Controllers().Cellar().Editors().SegmEdit1.Fill(r.range->Plan());
         r.Check("btListIFBW", s.Plan().ListIFBW), r.Check("btListPower", s.Plan().ListPower), r.Check("btListDelay", s.Plan().ListDelay);
         // The last remaining segment cannot be deleted, so the table never becomes empty through
         // this key.
         r.Enable("btSegmDelete", s.Plan().GetSegmentCount() > 1);
         // A segment can be added while the points of all segments together are below the device's
         // limit; at the limit the key is disabled. Without a device there is no limit to compare
         // with and the key stays as it was.
         if (r.device) r.Enable("btSegmAdd", s.Plan().GetSegmentPointTotal() < r.device->MaxPoints);
         r.Sub("btSegmDisplay", Tr(r.view->ShowSegmBaseOrder() ? "Base Order" : "Freq Order"));
       }},
  });
  // The correction group goes in here, behind the segment table and ahead of cable correction,
  // time domain and gating.
  Append(rules, CorrectionRules());
  Append(rules, {
      // ---- cable correction
      {kTrail,
       {"bbCableTable", "btVelocity", "btCableLoss", "btCableFrequency", "btCableType", "btSelectCable",
        "btCableCorrection", "btCableCorrLink"},
       [](R r) {
         if (!r.channel) return;
         TChannel& c = *r.channel;
         TCableTableEdit* edit = r.main.Controllers().Cellar().CableTableEditor();
         // The cable editor may not exist. The rule then skips the refill and the mark on
         // btSelectCable, but still writes the values below, which come from the channel.
         if (edit && InFront(r, "bbCableTable")) edit->Fill(c);
         r.Sub("btVelocity", FormatGeneral(c.VelocityFactor, 11));
         r.Sub("btCableLoss", ValueWithUnit(c.CoaxLoss, 14));
         r.Sub("btCableFrequency", ValueWithUnit(c.LossFrequency, 0));
         r.Sub("btCableType", c.CableName);
         // The mark says that the row the editor stands on is the cable in use, so it changes when
         // the row is moved as well as when a cable is selected.
         if (edit) r.Check("btSelectCable", edit->GetCurrentRow() == c.SelectedCable);
         r.OnOff("btCableCorrection", c.CableCorrection), r.OnOff("btCableCorrLink", c.CableCorrection);
       }},
      // ---- time domain
      {kTrail,
       {"btKaiserBeta", "btTransformWidth", "btWindowMax", "btWindowNorm", "btWindowMin", "btTransBandPass",
        "btTransLowPassStep", "btTransLowPassImp", "btTransformStart", "btTransformStop", "btTransformCenter",
        "btTransformSpan", "btTransformOn", "btTransform", "btFreqLowPass", "bbTransformUnit", "bbReflectionType",
        "btExtrapolateDC", "btDCValue"},
       [](R r) {
         if (!r.trace) return;
         const TraceSettings& t = T(r);
         r.Sub("btKaiserBeta", FormatGeneral(t.TransformKiser, 15));
         // The same width is a rise time for the step transform, type 1, and an impulse width for
         // the others, so the caption changes with the type.
         SetCaption(r, "btTransformWidth", Tr(t.TransformType == 1 ? "Step Rise" : "Impulse Width"));
         r.Sub("btTransformWidth", ValueWithUnit(r.trace->TimeDomain().GetImpulseWidth(), 3));
         // The window keys are presets of one parameter: 13, 6 and 0. The comparison is exact, so
         // any other value, such as 5, checks none of the three.
         r.Check("btWindowMax", t.TransformKiser == 13), r.Check("btWindowNorm", t.TransformKiser == 6);
         r.Check("btWindowMin", t.TransformKiser == 0);
         r.Check("btTransBandPass", t.TransformType == 0), r.Check("btTransLowPassStep", t.TransformType == 1);
         r.Check("btTransLowPassImp", t.TransformType == 2);
         const std::string unit = TransformUnitName(*r.trace);
         // Axis values are rounded to five significant digits for display, so 1.234567 reads as
         // 1.2346; the settings keep their full value.
         auto rounded = [&](double x) { return ValueWithUnitText(RoundToSignificant(5, x), unit); };
         r.Sub("btTransformStart", rounded(t.TransformStart)), r.Sub("btTransformStop", rounded(t.TransformStop));
         r.Sub("btTransformCenter", rounded(r.trace->TimeDomain().GetTransformCenter()));
         r.Sub("btTransformSpan", rounded(r.trace->TimeDomain().GetTransformSpan()));
         r.OnOff("btTransformOn", t.Transform), r.OnOff("btTransform", t.Transform);
         const bool harmonic = HarmonicGrid(*r.range);
         // The key is offered while a low-pass transform is chosen and the sweep is not yet on the
         // harmonic grid. Once the grid fits there is nothing left to set and the key is disabled.
         r.Enable("btFreqLowPass", r.trace->TimeDomain().IsLowPass() && !harmonic);
         CheckRadioAt(r.keys, "bbTransformUnit", t.TransformUnit);
         CheckRadioAt(r.keys, "bbReflectionType", t.ReflectionType);
         const bool lowPass = t.TransformType == 1 || t.TransformType == 2;
         r.OnOff("btExtrapolateDC", t.ExtrapolateDC), r.Enable("btExtrapolateDC", lowPass);
         r.Sub("btDCValue", ValueWithUnit(RoundToSignificant(5, t.DCValue), 12));
         // The value at DC can be entered only for a low-pass transform and only while it is not
         // extrapolated. It is shown in all cases.
         r.Enable("btDCValue", lowPass && !t.ExtrapolateDC);
       }},
      // ---- gating
      {kTrail,
       {"btGatingOn", "btGating", "btGatingStart", "btGatingStop", "btGatingCenter", "btGatingSpan", "btGatingType",
        "btGateDUTType", "btGateFreqLowPass", "btGateExtrapolateDC", "btGateDCValue", "btShapeMax", "btShapeWide",
        "btShapeNormal", "btShapeMin"},
       [](R r) {
         if (!r.trace) return;
         const TraceSettings& t = T(r);
         r.OnOff("btGatingOn", t.Gating), r.OnOff("btGating", t.Gating);
         const std::string unit = TransformUnitName(*r.trace);
         auto rounded = [&](double x) { return ValueWithUnitText(RoundToSignificant(5, x), unit); };
         r.Sub("btGatingStart", rounded(t.GatingStart)), r.Sub("btGatingStop", rounded(t.GatingStop));
         r.Sub("btGatingCenter", rounded(r.trace->TimeDomain().GetGatingCenter()));
         r.Sub("btGatingSpan", rounded(r.trace->TimeDomain().GetGatingSpan()));
         r.Sub("btGatingType", Tr(t.GatingType == 1 ? "Notch" : "Bandpass"));
         // Gating asks the time domain itself whether it is low-pass, while the transform rule
         // above also tests the type's value for its DC keys.
         const bool lowPass = r.trace->TimeDomain().IsLowPass();
         r.OnOff("btGateDUTType", lowPass);
         const bool harmonic = HarmonicGrid(*r.range);
         // The same condition as for btFreqLowPass, so the keys on the two pages become available
         // together.
         r.Enable("btGateFreqLowPass", lowPass && !harmonic);
         // Extrapolation and the DC value are the same settings that the transform page shows;
         // gating has no copy of its own, so a change on one page shows on the other after its
         // refresh.
         r.OnOff("btGateExtrapolateDC", t.ExtrapolateDC), r.Enable("btGateExtrapolateDC", lowPass);
         r.Sub("btGateDCValue", ValueWithUnit(RoundToSignificant(5, t.DCValue), 12));
         r.Enable("btGateDCValue", lowPass && !t.ExtrapolateDC);
         // The shape is a number from 0 to 3 and checks one key: 2 checks btShapeWide and clears
         // the other three.
         r.Check("btShapeMax", t.GatingShape == 3), r.Check("btShapeWide", t.GatingShape == 2);
         r.Check("btShapeNormal", t.GatingShape == 1), r.Check("btShapeMin", t.GatingShape == 0);
       }},
  });
  return rules;
}

}  // namespace

// The table is built on the first call and not changed afterwards, so the spans returned stay
// valid and a rule's number keeps its meaning for the page index between refreshes.
std::span<const SoftKeyRule> SoftKeyRules() {
  static const std::vector<SoftKeyRule> rules = MakeRules();
  return rules;
}

}  // namespace orbel
