// The soft-key refresh's rules of the calibration pages. A standard's check mark reads the
// channel's calibration store; Apply needs every standard of its method, Cancel any of them.
#include "app/calibration/calibration_key_rules.h"

#include <string>
#include <tuple>

#include "app/calibration/calibration_controller.h"
#include "app/editors/main_window_editors.h"
#include "app/keys/soft_key_reads.h"
#include "app/main_window.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/loss_compen.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/str_mult.h"
#include "model/media_code.h"
#include "model/scan_range.h"
#include "trace/values/delay_length.h"

namespace orbel {
namespace calibration_key_rules {
namespace {

using R = const RefreshReads&;
// Rules from Standards() and PowerCalibration() carry kSync, those from Correction() carry kTrail.
constexpr RuleSection kSync = RuleSection::Sync, kTrail = RuleSection::Trailing;

std::string Tr(const char* text) { return TranslateText(text); }

// The port test comes first, so the store is never asked about a port CalPort() rejects; such a
// port reads as not measured. OpenAt and LoadAt work the same way.
bool ShortAt(const TCalData& k, int p) { return CalPort(p) && k.IsShortMeasured(p); }
bool OpenAt(const TCalData& k, int p) { return CalPort(p) && k.IsOpenMeasured(p); }
bool LoadAt(const TCalData& k, int p) { return CalPort(p) && k.IsLoadMeasured(p); }
// The response-thru pair: 1->2 (receive 2, source 1) or, reversed, 1<-2.
struct Pair {
  // ThruPair() fills these by position, receiver first, which is also the argument order of the
  // thru and isolation queries. Swapping the two would silently ask for the opposite direction.
  int r, s;
};
// Ports are counted from 0 here: RTPair 0 gives {1, 0}, receiving at port 2 from port 1 (S21), and
// any other value gives {0, 1} (S12).
Pair ThruPair(const TCalData& k) { return k.Setup().RTPair != 0 ? Pair{0, 1} : Pair{1, 0}; }

// A response page: the standard Apply needs and the optional one, each checked when measured;
// Cancel while either is.
struct Measured {
  const char* key;
  bool measured;
};
// With only the optional standard measured, Cancel is enabled and Apply is not; with only the
// needed one, both are. The optional standard never holds Apply back.
void ResponsePage(R r, Measured needed, Measured optional, const char* done, const char* cancel) {
  r.Check(needed.key, needed.measured), r.Check(optional.key, optional.measured);
  r.Enable(done, needed.measured), r.Enable(cancel, needed.measured || optional.measured);
}

// No calibration module interface reports a connected module yet.
bool CalModuleConnected() { return false; }

// Each rule pairs the key names it covers with a function that captures nothing and reads the
// model afresh from its argument. Most return at once without calibration data, which leaves their
// keys as they last stood.
std::vector<SoftKeyRule> Standards() {
  return {
      // ---- port texts of the calibration pages
      {kSync, {"btReflPort1", "btReflPort2", "btReflPort3", "btTransPort1", "btTransPort2"},
       [](R r) {
         if (!r.cal) return;
         // F1Port counts from 0, so 0 shows "1 (S11)" and 1 shows "2 (S22)". Any other value
         // leaves the three texts unchanged.
         if (r.cal->Setup().F1Port == 0 || r.cal->Setup().F1Port == 1)
           for (const char* key : {"btReflPort1", "btReflPort2", "btReflPort3"})
             r.Sub(key, r.cal->Setup().F1Port == 0 ? "1 (S11)" : "2 (S22)");
         // This is the same test ThruPair() makes, so the direction shown and the pair whose
         // measurements are checked agree. A change to one needs the same change in the other.
         const bool reversed = r.cal->Setup().RTPair != 0;
         r.Sub("btTransPort1", reversed ? "1<-2 (S12)" : "1->2 (S21)");
         // This page also takes the reflection standards of the source port, hence the second
         // parameter: S11 for 1->2, S22 for 1<-2.
         r.Sub("btTransPort2", reversed ? "1<-2 (S12,S22)" : "1->2 (S21,S11)");
       }},
      // ---- standards measured, Apply and Cancel
      {kSync, {"btCalShort1", "btCalLoad1", "btRSDone", "btRSCancel"},
       [](R r) {
         if (r.cal)
           ResponsePage(r, {"btCalShort1", ShortAt(*r.cal, r.cal->Setup().F1Port)}, {"btCalLoad1", LoadAt(*r.cal, r.cal->Setup().F1Port)},
                        "btRSDone", "btRSCancel");
       }},
      {kSync, {"btCalOpen1", "btCalLoad2", "btRODone", "btROCancel"},
       [](R r) {
         if (r.cal)
           ResponsePage(r, {"btCalOpen1", OpenAt(*r.cal, r.cal->Setup().F1Port)}, {"btCalLoad2", LoadAt(*r.cal, r.cal->Setup().F1Port)},
                        "btRODone", "btROCancel");
       }},
      {kSync, {"btCalThru1", "btCalRTIsol1", "btRTDone", "btRTCancel"},
       [](R r) {
         if (!r.cal) return;
         const Pair q = ThruPair(*r.cal);
         // The thru alone allows Apply; isolation only adds its check mark and can enable Cancel.
         ResponsePage(r, {"btCalThru1", r.cal->IsThruMeasured(q.r, q.s)}, {"btCalRTIsol1", r.cal->HasIsolationData(q.r, q.s)},
                      "btRTDone", "btRTCancel");
       }},
      {kSync, {"btCalShort2", "btCalOpen2", "btCalLoad3", "btF1Done", "btF1Cancel"},
       [](R r) {
         if (!r.cal) return;
         const int p = r.cal->Setup().F1Port;
         const bool s = ShortAt(*r.cal, p), o = OpenAt(*r.cal, p), l = LoadAt(*r.cal, p);
         r.Check("btCalShort2", s), r.Check("btCalOpen2", o), r.Check("btCalLoad3", l);
         // With short and open measured but no load, Cancel is enabled and Apply stays disabled
         // until the load is in.
         r.Enable("btF1Done", s && o && l), r.Enable("btF1Cancel", s || o || l);
       }},
      {kSync, {"btCalShort3", "btCalOpen3", "btCalLoad4", "btCalThru2", "btCalRTIsol2", "btERDone", "btERCancel"},
       [](R r) {
         if (!r.cal) return;
         const Pair q = ThruPair(*r.cal);
         // The reflection standards are read at the source side: RTPair 0 gives port 0, any other
         // value port 1.
         const int p = q.s;  // the first port of the pair
         const bool s = ShortAt(*r.cal, p), o = OpenAt(*r.cal, p), l = LoadAt(*r.cal, p);
         const bool t = r.cal->IsThruMeasured(q.r, q.s), i = r.cal->HasIsolationData(q.r, q.s);
         r.Check("btCalShort3", s), r.Check("btCalOpen3", o), r.Check("btCalLoad4", l);
         r.Check("btCalThru2", t), r.Check("btCalRTIsol2", i);
         // Isolation is left out of the first condition because it is optional, but it counts in
         // the second, so a lone isolation measurement can still be cancelled.
         r.Enable("btERDone", s && o && l && t), r.Enable("btERCancel", s || o || l || t || i);
       }},
      {kSync,
       {"btCalShortP1", "btCalOpenP1", "btCalLoadP1", "btCalShortP2", "btCalOpenP2", "btCalLoadP2", "btCalThru2D",
        "btCalRTIsol2D", "btF2Done", "btF2Cancel"},
       [](R r) {
         if (!r.cal) return;
         const TCalData& k = *r.cal;
         const bool s1 = ShortAt(k, 0), o1 = OpenAt(k, 0), l1 = LoadAt(k, 0);
         const bool s2 = ShortAt(k, 1), o2 = OpenAt(k, 1), l2 = LoadAt(k, 1);
         // One key stands for both directions, so its mark needs the thru from port 0 to port 1
         // and the one back. Isolation on the next line is treated alike.
         const bool t = k.IsThruMeasured(1, 0) && k.IsThruMeasured(0, 1);
         const bool i = k.HasIsolationData(1, 0) && k.HasIsolationData(0, 1);
         r.Check("btCalShortP1", s1), r.Check("btCalOpenP1", o1), r.Check("btCalLoadP1", l1);
         r.Check("btCalShortP2", s2), r.Check("btCalOpenP2", o2), r.Check("btCalLoadP2", l2);
         r.Check("btCalThru2D", t), r.Check("btCalRTIsol2D", i);
         // Seven results are needed: three reflection standards at each of the two ports, and the
         // thru in both directions. Isolation is not among them.
         r.Enable("btF2Done", s1 && o1 && l1 && s2 && o2 && l2 && t);
         r.Enable("btF2Cancel", s1 || o1 || l1 || s2 || o2 || l2 || t || i);
       }},
      {kSync, {"btCalTRLThru", "btCalTRLRefl1", "btCalTRLRefl2", "btCalTRLLine", "btTRLDone", "btTRLCancel", "btMultilineTRL"},
       [](R r) {
         if (!r.cal) return;
         const TCalData& k = *r.cal;
         // The thru and the line must each be measured in both directions to count, while the
         // reflect has its own key and result for each port.
         const bool t = k.IsTRLThruMeasured(1, 0) && k.IsTRLThruMeasured(0, 1);
         const bool r1 = k.IsTRLReflMeasured(0), r2 = k.IsTRLReflMeasured(1);
         const bool l = k.IsTRLLineMeasured(1, 0) && k.IsTRLLineMeasured(0, 1);
         r.Check("btCalTRLThru", t), r.Check("btCalTRLRefl1", r1), r.Check("btCalTRLRefl2", r2);
         r.Check("btCalTRLLine", l);
         r.Enable("btTRLDone", t && r1 && r2 && l), r.Enable("btTRLCancel", t || r1 || r2 || l);
         // This shows a setting, not a measurement, so it takes no part in enabling Apply or
         // Cancel.
         r.OnOff("btMultilineTRL", k.Setup().MultilineTRL);
       }},
      // ---- the calibration sub-pages, only while shown
      {kSync, {"bbSubclass", "bbTRLMatch", "bbSlidingLoad"},
       [](R r) {
         // The lookup may find no page, which counts as not shown.
         auto shown = [&](const char* page) {
           const TKivButtonBar* p = r.keys.Page(page);
           return p && p->Topmost();
         };
         // The sub-pages depend on the key state the last standard key press stored in the
         // controller, so their marks are brought up to date only for a page in front.
         if (shown("bbSubclass")) r.main.Controllers().Calibration().SyncSubclassKeys();
         if (shown("bbTRLMatch")) r.main.Controllers().Calibration().SyncTRLMatchKeys(), r.main.Controllers().Calibration().SyncSubclassKeys();
         if (shown("bbSlidingLoad")) {
           r.main.Controllers().Calibration().SyncSlidingLoadKeys();
           // A TRL line's sliding match: the direction keys of the match page behind it follow.
           if (r.main.Controllers().Calibration().CalKeys().CalClass == kCalTrlLine) r.main.Controllers().Calibration().SyncTRLMatchKeys();
           r.main.Controllers().Calibration().SyncSubclassKeys();
         }
       }},
      // ---- scalar-mixer calibration: a standard counts at both frequency sets
      {kSync,
       {"bbSMCDirection", "btSMCShortP1F1", "btSMCOpenP1F1", "btSMCLoadP1F1", "btSMCShortP2F1", "btSMCOpenP2F1",
        "btSMCLoadP2F1", "btSMCThruF1", "btSMCPowerP1F1", "btSMCPowerP2F1", "btSmcAcm", "btScalarMixerReflection1",
        "btScalarMixerReflection2", "btScalarMixerPower", "btScalarMixerApply", "btScalarMixerCancel"},
       [](R r) {
         if (!r.cal) return;
         const TCalData& k = *r.cal;
         const int direction = k.GetSMCDirection();
         CheckRadioAt(r.keys, "bbSMCDirection", direction);
         // Asks the given test at frequency sets 0 and 1. A standard measured at set 0 only
         // therefore shows no check mark.
         auto both = [](auto measured) { return measured(0) && measured(1); };
         bool s[2], o[2], l[2], power[2];
         for (int p = 0; p < 2; ++p) {
           s[p] = both([&](int f) { return k.IsMixerShortMeasured(p, f); });
           o[p] = both([&](int f) { return k.IsMixerOpenMeasured(p, f); });
           l[p] = both([&](int f) { return k.IsMixerLoadMeasured(p, f); });
           // Power has no measured flag; a port counts once readings are present at both frequency
           // sets.
           power[p] = both([&](int f) { return !k.GetMixerPowerReadings(p, f).empty(); });
         }
         // Four results are needed: both directions at each of the two frequency sets.
         const bool thru = both([&](int f) { return k.IsMixerThruMeasured(1, 0, f) && k.IsMixerThruMeasured(0, 1, f); });
         const bool acm = k.IsPortPairDataComplete(0, 1);
         // Rows follow the port index and columns the order short, open, load, power. The loop
         // below picks keys by these positions, so a reordered column would put a mark on the
         // wrong key.
         const char* const keys[2][4] = {{"btSMCShortP1F1", "btSMCOpenP1F1", "btSMCLoadP1F1", "btSMCPowerP1F1"},
                                         {"btSMCShortP2F1", "btSMCOpenP2F1", "btSMCLoadP2F1", "btSMCPowerP2F1"}};
         for (int p = 0; p < 2; ++p)
           r.Check(keys[p][0], s[p]), r.Check(keys[p][1], o[p]), r.Check(keys[p][2], l[p]), r.Check(keys[p][3], power[p]);
         r.Check("btSMCThruF1", thru), r.Check("btSmcAcm", acm);
         // Forward needs the power readings of port 0 and reverse those of port 1; the direction
         // "both" sets the two flags and so needs both ports.
         const bool forward = direction == kMixerForward || direction == kMixerBoth;
         const bool reverse = direction == kMixerReverse || direction == kMixerBoth;
         r.Enable("btSMCPowerP1F1", forward), r.Enable("btSMCPowerP2F1", reverse);
         const bool refl1 = s[0] && o[0] && l[0], refl2 = s[1] && o[1] && l[1];
         r.Check("btScalarMixerReflection1", refl1), r.Check("btScalarMixerReflection2", refl2);
         // A direction not in use asks for no reading: forward alone passes with port 0 measured.
         // If the direction matched none of the three constants, both flags would be false and the
         // power terms would pass without any reading; the range test prevents that.
         const bool powered = InRange(direction, 0, 2) && (!forward || power[0]) && (!reverse || power[1]);
         r.Check("btScalarMixerPower", powered);
         // There are two ways to Apply: reflection at both ports plus the thru, or complete data
         // for the port pair. Either way the power readings for the chosen direction are needed as
         // well.
         r.Enable("btScalarMixerApply", ((refl1 && refl2 && thru) || acm) && powered);
         r.Enable("btScalarMixerCancel", s[0] || o[0] || l[0] || s[1] || o[1] || l[1] || thru || power[0] || power[1]);
       }},
      // ---- vector-mixer calibration (no calibration module is ever present in this build)
      {kSync, {"btVMCOpen", "btVMCShort", "btVMCLoad", "btVMCSave"},
       [](R r) {
         if (!r.cal) return;
         const int p = r.cal->Setup().VMCPort;
         const bool o = OpenAt(*r.cal, p), s = ShortAt(*r.cal, p), l = LoadAt(*r.cal, p);
         r.Check("btVMCOpen", o), r.Check("btVMCShort", s), r.Check("btVMCLoad", l);
         // All three standards must be present at the one port chosen for this calibration;
         // changing that port makes the marks and this key follow the new port's data.
         r.Enable("btVMCSave", o && s && l);
       }},
      {kSync, {"btVMCPort", "btVMC_LO_Frequency", "bbVMC_IF_Frequency", "btVMCSetupOption", "btAcmVmc"},
       [](R r) {
         if (!r.cal) return;
         r.Sub("btVMCPort", PortText(r.cal->Setup().VMCPort));
         r.Hidden("btVMC_LO_Frequency", ValueWithUnit(r.cal->Setup().VMCLOFrequency, 0));
         CheckRadioAt(r.keys, "bbVMC_IF_Frequency", r.cal->Setup().VMCIFFrequency);
         r.Check("btVMCSetupOption", r.cal->Setup().VMCSetupOption);
         // Set directly, without asking CalModuleConnected(), so a change to that function does
         // not reach this key.
         r.Enable("btAcmVmc", false);
       }},
      // ---- the calibration standard keys (their own synchronisation)
      // The adapter-removal page shows the one-port standards of its port too.
      {kSync, {"bbRS", "bbRO", "bbRT", "bbF1", "bbER", "bbF2", "bbTRL", "bbAdapterRemoval"},
       [](R r) { r.main.Controllers().Calibration().SyncCalStandardKeys(); }},
  };
}

// The power and receiver calibrations each have their own port setting, and the loss table belongs
// to the power port.
std::vector<SoftKeyRule> PowerCalibration() {
  return {
      // ---- power and receiver calibration
      {kSync, {"btPowerCalPort", "btPowerCorrection", "btRcvCalPort", "btRcvSourcePort", "btRcvCalCorrection"},
       [](R r) {
         if (!r.cal || !r.range) return;
         const int p = r.cal->Setup().PowerCalPort, q = r.cal->Setup().RcvCalPort;
         r.Sub("btPowerCalPort", PortText(p));
         // The port text is set in any case, but the on/off state is read only for a port
         // CalPort() accepts; otherwise the key keeps its last state. The receiver key below
         // follows the same rule with its own port.
         if (CalPort(p)) r.OnOff("btPowerCorrection", r.range->GetPowerCorrEnabled(p));
         r.Sub("btRcvCalPort", PortText(q));
         r.Sub("btRcvSourcePort", PortText(r.cal->Setup().RcvSourcePort));
         if (CalPort(q)) r.OnOff("btRcvCalCorrection", r.range->GetRcvCorrEnabled(q));
       }},
      {kSync, {"bbLossCompenEdit", "btLossCompen", "btLossCompenLink", "btLossCompenClear", "btLossCompenDelete"},
       [](R r) {
         // The port is tested before the loss table is fetched, since the table is looked up by
         // port.
         if (!r.cal || !CalPort(r.cal->Setup().PowerCalPort)) return;
         const int p = r.cal->Setup().PowerCalPort;
         if (TKivButtonBar* page = r.keys.Page("bbLossCompenEdit"))
           page->TopButton().SetCaption(Tr("Port") + " " + PortText(p));
         const TLossCompen* loss = &r.cal->LossTable(p);
         const bool on = loss && loss->Enabled;
         r.OnOff("btLossCompen", on), r.OnOff("btLossCompenLink", on);
         r.Enable("btLossCompenClear", loss && loss->Count() > 0);
         TLossCompenEdit& edit = r.main.Controllers().Cellar().Editors().LossCompenEdit1;
         // Delete acts on a row, so the editor's current row must name an entry of the table;
         // Clear needs only that the table is not empty.
         r.Enable("btLossCompenDelete", loss && NamesRow(edit.GetCurrentRow(), loss->Count()));
         // The editor is refilled only while its page is in front.
         if (InFront(r, "bbLossCompenEdit")) edit.Fill(r.cal);
       }},
  };
}

std::vector<SoftKeyRule> Correction() {
  return {
      // ---- calibration
      {kTrail, {"btCorrection", "btCalTriggerSource", "btRejectIMD"},
       [](R r) {
         if (!r.range) return;
         r.OnOff("btCorrection", r.range->Switches().CorrectionEnabled), r.Menu("miCorrection", r.range->Switches().CorrectionEnabled);
         // Only the value 1 reads "System"; every other value reads "Internal".
         r.Sub("btCalTriggerSource", Tr(r.range->Raw().CalTrigSource == 1 ? "System" : "Internal"));
         r.OnOff("btRejectIMD", r.range->Raw().GetImdRejection());
       }},
      // ---- adapter removal and thru addition: both pages show the same adapter
      {kTrail,
       {"bbARPortSelect", "btAdapterMedia", "btThruMedia", "btAdapterLength", "btThruDelay", "btAdapterUnit",
        "btThruUnit", "btAdapterCutoff", "btThruCutoff", "btAdapterEpsilon", "btThruEpsilon", "btAdapRemoveAcm",
        "btCalShortAR", "btCalOpenAR", "btCalLoadAR", "btAdapterApply", "btAdapterCancel"},
       [](R r) {
         if (!r.cal) return;
         const TCalData& k = *r.cal;
         // The adapter sits on the one-port calibration's port.
         const int p = k.Setup().F1Port;
         CheckRadioAt(r.keys, "bbARPortSelect", p);
         // An adapter delay of 0 means none is set: the pages then show "AUTO" and the unit and
         // epsilon keys are disabled.
         const bool waveguide = k.Setup().AdapterMedia == kMediaWaveguide, meters = k.Setup().AdapterUnit == 1, set = k.Setup().AdapterDelay != 0;
         std::string delay = Tr("AUTO");
         // The model keeps the delay as a time. In meters the text is derived from it and epsilon,
         // so a new epsilon changes the length shown while the stored delay stays the same.
         if (set)
           delay = meters ? ValueWithUnit(RoundToSignificant(5, DelayToLength(k.Setup().AdapterDelay, k.Setup().AdapterEpsilon)), 15)
                          : ValueWithUnit(RoundToSignificant(5, k.Setup().AdapterDelay), 3);
         const std::string media = Tr(waveguide ? "Wavegiude" : "Coax"), unit = Tr(meters ? "Meters" : "Seconds");
         const std::string cutoff = ValueWithUnit(k.Setup().AdapterCutoff, 0), epsilon = Str_Mult(k.Setup().AdapterEpsilon);
         // Both tuples list their keys in the order media, delay, unit, cutoff, epsilon, which the
         // names on the left unpack. Deduction turns the literals into plain pointers, giving both
         // tuples the one type the braced list needs.
         for (auto [m, d, u, c, e] : {std::tuple{"btAdapterMedia", "btAdapterLength", "btAdapterUnit", "btAdapterCutoff", "btAdapterEpsilon"},
                                      std::tuple{"btThruMedia", "btThruDelay", "btThruUnit", "btThruCutoff", "btThruEpsilon"}}) {
           r.Sub(m, media), r.Sub(d, delay);
           r.Sub(u, unit), r.Enable(u, set);
           r.Sub(c, cutoff), r.Enable(c, waveguide);
           // Epsilon is used only to turn the delay into a length, so its key needs both a delay
           // and the meters unit. With a delay in seconds it is disabled.
           r.Sub(e, epsilon), r.Enable(e, set && meters);
         }
         // CalModuleConnected() returns false, so this key is disabled and the later terms are not
         // evaluated. The range is tested here because the rule returns early only for missing
         // calibration data.
         r.Enable("btAdapRemoveAcm",
                  CalModuleConnected() && EngineReady(r) && r.range && CalPort(p) && r.range->Corrections().HasPortReflectionCal(p));
         // These are the same stored standards the one-port page reads, so a short measured there
         // is already checked here.
         const bool s = ShortAt(k, p), o = OpenAt(k, p), l = LoadAt(k, p);
         r.Check("btCalShortAR", s), r.Check("btCalOpenAR", o), r.Check("btCalLoadAR", l);
         r.Enable("btAdapterApply", s && o && l), r.Enable("btAdapterCancel", s || o || l);
       }},
  };
}

}  // namespace
}  // namespace calibration_key_rules

// These three functions are the way into this code, as the builders are local to it. Each call
// builds a new list that the caller owns.
std::vector<SoftKeyRule> CalibrationStandardRules() { return calibration_key_rules::Standards(); }
std::vector<SoftKeyRule> PowerCalibrationRules() { return calibration_key_rules::PowerCalibration(); }
std::vector<SoftKeyRule> CorrectionRules() { return calibration_key_rules::Correction(); }

}  // namespace orbel
