// The calibration keys of the main window: which standard of the selected kit each standard key
// measures and where it leads, the standard keys' state and the subclass, TRL-match and
// sliding-load pages with their check marks, the keys of the kit, standard, class, limit and
// loss pages that follow their editors and the kit library, and the channel calibration files.
#include "app/calibration/calibration_controller.h"

#include "app/editors/main_window_editors.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/keys/key_context.h"
#include "app/keys/main_window_keys.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calkit/kits/cal_std.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "foundation/abort.h"
#include "foundation/errors.h"
#include "foundation/files/data_folders.h"
#include "instrument/session_operations.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/localisation/lang.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/media_code.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"
#include "calkit/data/loss_compen.h"
#include "trace/limits/ripple_limit.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace orbel {
namespace cal_keys {
namespace {

// The pages whose title's second line names the selected kit.
constexpr const char* kKitTitlePages[] = {"bbRS", "bbRO", "bbRT", "bbF1", "bbER", "bbF2", "bbTRL",
                                          "bbAdapterRemoval", "bbMixerCharacterization", "bbSubclass",
                                          "bbScalarMixerReflection1", "bbScalarMixerReflection2"};

// A kit's class entry as a standard of the kit; none for an entry that names no standard (or
// one the kit no longer holds).
const TCalStd* StdAt(const TCalKit& kit, int index) {
  // With five standards in the kit, indexes 0 to 4 give a standard, while 5 and the -1 of an empty
  // entry both give null.
  return index >= 0 && index < kit.StdCount() ? &kit.GetStd(index) : nullptr;
}

// A query of the model at ports, subclasses or rows that may not exist (equal ports where a
// pair is needed, a port the store does not hold, no active trace): such a query answers the
// fallback.
template <class F>
auto Try(F query, decltype(query()) fallback) {
  // Only EAbort is read as "no answer". Any other exception passes through to the caller, so a
  // real failure is not shown as an unmeasured standard.
  try {
    return query();
  } catch (const EAbort&) {
    return fallback;
  }
}

// A yes-or-no query that aborts counts as no. When several conditions stand in one query, an abort
// in any of them makes the whole answer false.
template <class F>
bool Holds(F query) {
  return Try(query, false);
}

// A number whose query aborts reads as 0, so a frequency limit that cannot be had becomes 0 and
// does not stop the sync.
template <class F>
double Read(F query) {
  return Try(query, 0.0);
}

// A page that is not found is skipped, so callers can run through a list of page names without
// testing each one.
void SetPageSubTitle(const TMainWindowKeys& keys, std::string_view page, const std::string& text) {
  if (TKivButtonBar* bar = keys.Page(page)) bar->TopButton().SetSubCaption(text);
}

// An empty page name removes the link. That matters beyond navigation: CalStandardClick measures
// at once when a key has no link and prepares a sub-page when it has one.
void SetKeyLink(const TMainWindowKeys& keys, std::string_view key, std::string_view page) {
  if (TKivSpeedButton* k = keys.Key(key)) k->SetLink(page.empty() ? nullptr : keys.Page(page));
}

// Null stands for "no active channel". The pointer leads into the channel's own data, so each sync
// asks for it afresh and does not keep it after returning.
TCalData* ActiveCalData(const ChannelViews& channels) {
  try {
    return &GetTCalData(GetActiveChannel(channels));
  } catch (const EAbort&) {
    return nullptr;
  }
}

// The library's selected kit; none for a selection outside the slots (a damaged settings file).
TCalKit* SelectedKitOf(const TCalKitsDM* library) {
  // The range is tested before SelectedKit() is called, so an index outside 0 to kKitSlots - 1 is
  // never used to reach a slot.
  if (!library || library->SelectedKitIndex < 0 || library->SelectedKitIndex >= kKitSlots) return nullptr;
  return &library->SelectedKit();
}

std::string OhmText(double ohms) { return Str_Mult(ohms) + UnitSymbol(ukOhm); }

}  // namespace
}  // namespace cal_keys

const ChannelViews& CalibrationController::Channels() const { return SessionChannels(&main_.Context()); }

bool CalibrationController::EngineReady() const { return KeyContext(main_).EngineReady(); }

// This is the kit on the current row of the kit list, the one being edited. It can differ from the
// library's selected kit, which SelectedKitOf returns and which the standard keys measure with.
// Keep the two apart when adding keys: edits follow this one, measurements the other.
TCalKit* CalibrationController::SelectedKit() const {
  if (!modules_.calKits) return nullptr;
  const int slot = main_.Controllers().Cellar().Editors().CalKitsEdit1.GetCurrentKit();
  if (slot < 0 || slot >= kKitSlots) return nullptr;
  return &modules_.calKits->GetKit(slot);
}

// The answer depends on the current rows of two lists, the kits and the standards. After a move to
// another kit the standards list has to be refilled before this is asked, or the row may still
// belong to the former kit; SyncKitEditorKeys keeps that order.
TCalStd* CalibrationController::SelectedStandard() const {
  TCalKit* kit = SelectedKit();
  if (!kit) return nullptr;
  const int row = main_.Controllers().Cellar().Editors().CalStdsEdit1.GetCurrentRow();
  return row >= 0 && row < kit->StdCount() ? &kit->GetStd(row) : nullptr;
}

// ---- the standard keys

namespace cal_keys {
namespace {

// What a standard key shows for the entries of its class in the eight subclasses.
struct StdKeyRule {
  // The entry of a subclass.
  std::function<int(const TCalKit&, int subclass)> entry;
  // Whether a standard counts as a choice of the key.
  bool (*counts)(const TCalStd&) = [](const TCalStd&) { return true; };
  // The sub-page a single standard of this type leads to, and whether its label shows.
  struct Lead {
    // An empty page name means that the key has no sub-page and measures its standard directly.
    const char* page = "";
    bool label = true;
  };
  Lead (*lead)(const TCalStd&) = [](const TCalStd&) { return Lead{}; };
};

// Sets a standard key from the selected kit. It counts the subclasses whose entry is a standard
// that the rule accepts: none turns the key off, a single choice with an entry in subclass 0 shows
// its label and takes the rule's lead, and everything else leads to the subclass page. For
// example, entries {2, -1, -1, ...} give a labelled key, and {2, 5, -1, ...} give a blank one that
// opens "bbSubclass".
void SyncStdKey(const TMainWindowKeys& keys, const TCalKitsDM* library, std::string_view key, bool enabled,
                const StdKeyRule& rule) {
  TKivSpeedButton* k = keys.Key(key);
  if (!k) return;
  const TCalKit* kit = SelectedKitOf(library);
  // Ports or subclasses that the kit refuses become -1 here and then null. The lambda dereferences
  // the kit, so it may run only when there is one: without a kit the count stays 0 and the
  // function returns before entry(0) is reached.
  const auto entry = [&](int i) { return StdAt(*kit, Try([&] { return rule.entry(*kit, i); }, -1)); };
  int n = 0;
  if (kit)
    for (int i = 0; i < kKitSubclasses; ++i)
      if (const TCalStd* s = entry(i); s && rule.counts(*s)) ++n;
  // Without a standard the key is off whatever `enabled` says. The link goes too, so that no
  // sub-page from an earlier kit stays attached.
  if (n == 0) {
    k->SetEnabled(false);
    k->SetSubCaption(TranslateText("Not Def"));
    k->SetLink(nullptr);
    return;
  }
  k->SetEnabled(enabled);
  const TCalStd* first = entry(0);
  // A key without a sub-page measures subclass 0, because CalStandardClick stores 0 as the
  // subclass. A single standard that sits in subclass 3, say, leaves `first` null, so it must be
  // reached through the subclass page instead.
  if (n == 1 && first) {
    const StdKeyRule::Lead lead = rule.lead(*first);
    k->SetSubCaption(lead.label ? first->Label : std::string());
    SetKeyLink(keys, key, lead.page);
    return;
  }
  // With several choices no single label would be right, so the key shows none and the subclass
  // page names them.
  k->SetSubCaption("");
  SetKeyLink(keys, key, "bbSubclass");
}

// A sliding load is measured at several positions, so its key leads to the page with one key for
// each position. Other loads get the empty lead and are measured by the click itself.
StdKeyRule::Lead LoadLead(const TCalStd& s) {
  return s.StdType == kStdSlidingLoad ? StdKeyRule::Lead{"bbSlidingLoad", true} : StdKeyRule::Lead{};
}

}  // namespace
}  // namespace cal_keys

// `extra` is a further condition for the key beside the engine being ready. Most callers pass
// true; the vector-mixer and adapter-removal keys pass whether their port already has a reflection
// calibration.
void CalibrationController::SyncShortKey(int port, std::string_view key, bool extra) {
  cal_keys::SyncStdKey(main_.Controllers().SoftKeys().Keys(), modules_.calKits, key, EngineReady() && extra,
             {[port](const TCalKit& kit, int i) { return kit.GetShortStd(port, i); }});
}

void CalibrationController::SyncOpenKey(int port, std::string_view key, bool extra) {
  cal_keys::SyncStdKey(main_.Controllers().SoftKeys().Keys(), modules_.calKits, key, EngineReady() && extra,
             {[port](const TCalKit& kit, int i) { return kit.GetOpenStd(port, i); }});
}

// Differs from the short and open keys by its lead alone, which sends a single sliding load to its
// page of positions.
void CalibrationController::SyncLoadKey(int port, std::string_view key, bool extra) {
  cal_keys::StdKeyRule rule{[port](const TCalKit& kit, int i) { return kit.GetLoadStd(port, i); }};
  rule.lead = cal_keys::LoadLead;
  cal_keys::SyncStdKey(main_.Controllers().SoftKeys().Keys(), modules_.calKits, key, EngineReady() && extra, rule);
}

// The other port goes first in the kit's table, in the same order as in ClassEntry, so that the
// key and the subclass page it opens read the same entries.
void CalibrationController::SyncThruKey(int port, int otherPort, std::string_view key) {
  cal_keys::StdKeyRule rule{[port, otherPort](const TCalKit& kit, int i) { return kit.GetThruStd(otherPort, port, i); }};
  // An unknown thru is not counted. With an unknown thru in subclass 0 and a plain thru in
  // subclass 1 the count is 1 and `first` is the unknown one, so the lead below opens the subclass
  // page without a label. With the unknown thru alone the count is 0 and the key is off.
  rule.counts = [](const TCalStd& s) { return s.StdType == kStdThru || s.StdType == kStdDataBased; };
  // An unknown thru is measured through the subclass page, which offers it beside the others.
  rule.lead = [](const TCalStd& s) {
    return s.StdType == kStdUnknownThru ? cal_keys::StdKeyRule::Lead{"bbSubclass", false} : cal_keys::StdKeyRule::Lead{};
  };
  cal_keys::SyncStdKey(main_.Controllers().SoftKeys().Keys(), modules_.calKits, key, EngineReady(), rule);
}

// Unlike SyncThruKey, this counts standards of every type and has no special lead, so a single
// entry in subclass 0 is shown by its label and measured by the click.
void CalibrationController::SyncThru2PortKey(int port, int otherPort, std::string_view key) {
  cal_keys::SyncStdKey(main_.Controllers().SoftKeys().Keys(), modules_.calKits, key, EngineReady(),
             {[port, otherPort](const TCalKit& kit, int i) { return kit.GetThruStd(otherPort, port, i); }});
}

void CalibrationController::SyncTRLThruKey(int port, int otherPort, std::string_view key) {
  cal_keys::SyncStdKey(main_.Controllers().SoftKeys().Keys(), modules_.calKits, key, EngineReady(),
             {[port, otherPort](const TCalKit& kit, int i) { return kit.GetTRLThruStd(otherPort, port, i); }});
}

void CalibrationController::SyncTRLLineKey(int port, int otherPort, std::string_view key) {
  cal_keys::StdKeyRule rule{[port, otherPort](const TCalKit& kit, int i) { return kit.GetTRLLineStd(otherPort, port, i); }};
  // A load in the line class serves as the match, which is taken at the two ports by separate
  // keys. The key therefore leads to the match page, whereas a real line is measured at once.
  rule.lead = [](const TCalStd& s) {
    return s.StdType == kStdLoad || s.StdType == kStdSlidingLoad ? cal_keys::StdKeyRule::Lead{"bbTRLMatch", true}
                                                                  : cal_keys::StdKeyRule::Lead{};
  };
  cal_keys::SyncStdKey(main_.Controllers().SoftKeys().Keys(), modules_.calKits, key, EngineReady(), rule);
}

void CalibrationController::SyncTRLReflectKey(int port, std::string_view key) {
  cal_keys::SyncStdKey(main_.Controllers().SoftKeys().Keys(), modules_.calKits, key, EngineReady(),
             {[port](const TCalKit& kit, int i) { return kit.GetTRLReflStd(port, i); }});
}

// Brings the standard keys of all the calibration pages into line with the selected kit and the
// active channel's ports. It must run again after a change of either, since the keys hold copies
// of labels, links and enabled states.
void CalibrationController::SyncCalStandardKeys() {
  if (main_.StartupGuard()) return;
  const TCalData* cal = cal_keys::ActiveCalData(Channels());
  // The scan range is asked for only when the calibration data were found, that is, when there is
  // an active channel; this call has no guard of its own against an abort.
  const TScanRange* range = cal ? &GetActiveScanRange(Channels()) : nullptr;
  // Without a channel the keys still need ports to read the kit by. The fallbacks are port 0 and
  // the pair 0 and 1, two different ports, because a thru entry is looked up for a pair.
  const int f1 = cal ? cal->Setup().F1Port : 0;
  const int rt1 = cal ? cal->GetRTPairPort1() : 0;
  const int rt2 = cal ? cal->GetRTPairPort2() : 1;
  const int vmc = cal ? cal->Setup().VMCPort : 0;
  // Answers false without a channel as well as for a port that the corrections refuse, so the keys
  // that depend on it stay off in both cases.
  const auto reflectionCal = [range](int port) { return range && cal_keys::Holds([&] { return range->Corrections().HasPortReflectionCal(port); }); };
  const bool vmcExtra = reflectionCal(vmc);
  const bool arExtra = reflectionCal(f1);

  using OnePortSync = void (CalibrationController::*)(int, std::string_view, bool);
  // One row for each reflection class: the sync method, then its key on every page that has one.
  // The rows are filled by position, so a key name put in the wrong column would be synced for
  // another page's port without any error.
  const struct {
    OnePortSync sync;
    std::initializer_list<const char*> f1Keys;
    const char* rtKey;
    const char* p1Key;
    const char* smc1Key;
    const char* p2Key;
    const char* smc2Key;
    const char* vmcKey;
    const char* arKey;
  } families[] = {
      {&CalibrationController::SyncShortKey, {"btCalShort1", "btCalShort2"}, "btCalShort3", "btCalShortP1", "btSMCShortP1F1",
       "btCalShortP2", "btSMCShortP2F1", "btVMCShort", "btCalShortAR"},
      {&CalibrationController::SyncOpenKey, {"btCalOpen1", "btCalOpen2"}, "btCalOpen3", "btCalOpenP1", "btSMCOpenP1F1",
       "btCalOpenP2", "btSMCOpenP2F1", "btVMCOpen", "btCalOpenAR"},
      {&CalibrationController::SyncLoadKey, {"btCalLoad1", "btCalLoad2", "btCalLoad3"}, "btCalLoad4", "btCalLoadP1",
       "btSMCLoadP1F1", "btCalLoadP2", "btSMCLoadP2F1", "btVMCLoad", "btCalLoadAR"},
  };
  // The columns differ in the port they use: the F1 and adapter-removal keys follow the channel's
  // F1 port, the "rt" key the first port of its pair, the P1 and P2 keys the fixed ports 0 and 1,
  // and the vector-mixer key its own port.
  for (const auto& f : families) {
    for (const char* key : f.f1Keys) (this->*f.sync)(f1, key, true);
    (this->*f.sync)(rt1, f.rtKey, true);
    (this->*f.sync)(0, f.p1Key, true);
    (this->*f.sync)(0, f.smc1Key, true);
    (this->*f.sync)(1, f.p2Key, true);
    (this->*f.sync)(1, f.smc2Key, true);
    (this->*f.sync)(vmc, f.vmcKey, vmcExtra);
    (this->*f.sync)(f1, f.arKey, arExtra);
  }
  // These two follow the port pair chosen in the channel, while the two-port, scalar-mixer and TRL
  // keys below are tied to ports 0 and 1.
  SyncThruKey(rt1, rt2, "btCalThru1");
  SyncThruKey(rt1, rt2, "btCalThru2");
  SyncThru2PortKey(0, 1, "btCalThru2D");
  SyncThru2PortKey(0, 1, "btSMCThruF1");
  SyncTRLThruKey(0, 1, "btCalTRLThru");
  SyncTRLReflectKey(0, "btCalTRLRefl1");
  SyncTRLReflectKey(1, "btCalTRLRefl2");
  SyncTRLLineKey(0, 1, "btCalTRLLine");

  // The key is offered when ports 0 and 1 both have a reflection calibration or when a full
  // correction already exists between them. Each alternative has its own Holds, so an abort in the
  // first does not hide a yes from the second.
  const bool complete = range && (cal_keys::Holds([&] { return range->Corrections().HasPortReflectionCal(0) && range->Corrections().HasPortReflectionCal(1); }) ||
                                  cal_keys::Holds([&] { return range->Corrections().IsFullSoltCorrection(1, 0); }));
  main_.Controllers().SoftKeys().Keys().SetEnabled("btComplete2Port1", EngineReady() && complete);
}

// ---- the sub-pages

namespace cal_keys {
namespace {

// The measured state of the class a standard key chose, at its port or pair and in its context.
struct ClassMeasure {
  // Both members are references, so the object must not outlive the call that made it. It sees the
  // key state as it stands at the time of each question.
  const TCalData& cal;
  const CalKeyState& k;

  // In the vector-mixer context the standard sits at the port from the channel's setup, so the
  // port stored by the click is not used.
  int Port() const { return k.CalVectorMixer ? cal.Setup().VMCPort : k.CalPort; }

  // One-port classes: at both frequency sets in the scalar-mixer context.
  bool Reflection(bool (TCalData::*plain)(int, int) const, bool (TCalData::*mixer)(int, int, int) const,
                  int subclass) const {
    // Sets 0 and 1 must both be measured before the subclass gets its mark; after the first of the
    // two it still counts as unmeasured.
    if (k.CalScalarMixer)
      return Holds([&] { return (cal.*mixer)(k.CalPort, 0, subclass) && (cal.*mixer)(k.CalPort, 1, subclass); });
    return Holds([&] { return (cal.*plain)(Port(), subclass); });
  }
  // A thru in the page's direction (receiver, source) or in both; the scalar-mixer context
  // needs both frequency sets.
  bool ThruOneWay(int r, int s, int subclass) const {
    if (k.CalScalarMixer)
      return Holds([&] { return cal.IsMixerThruSubclassUsed(r, s, subclass, 0) && cal.IsMixerThruSubclassUsed(r, s, subclass, 1); });
    return Holds([&] { return cal.IsThruSubclassUsed(r, s, subclass); });
  }
  // Mode 2 asks for both directions. With CalPort 0 and CalOtherPort 1 it needs (1, 0) and (0, 1);
  // in the other modes (1, 0) is enough.
  bool Thru(int subclass) const {
    const bool forward = ThruOneWay(k.CalOtherPort, k.CalPort, subclass);
    return k.CalThruMode == 2 ? forward && ThruOneWay(k.CalPort, k.CalOtherPort, subclass) : forward;
  }
  // For the TRL pair classes, which need both directions whatever the thru mode is. The member
  // pointer lets thru and line share the rule.
  bool BothWays(bool (TCalData::*q)(int, int, int) const, int subclass) const {
    return Holds([&] {
      return (cal.*q)(k.CalOtherPort, k.CalPort, subclass) && (cal.*q)(k.CalPort, k.CalOtherPort, subclass);
    });
  }

  // The mixer flags affect the open, short, load and thru classes only; the TRL classes ask the
  // plain data in every context. A class not listed here is never shown as measured.
  bool Subclass(int i) const {
    switch (k.CalClass) {
      case kCalOpen: return Reflection(&TCalData::IsOpenSubclassUsed, &TCalData::IsMixerOpenSubclassUsed, i);
      case kCalShort: return Reflection(&TCalData::IsShortSubclassUsed, &TCalData::IsMixerShortSubclassUsed, i);
      case kCalLoad: return Reflection(&TCalData::IsLoadSubclassUsed, &TCalData::IsMixerLoadSubclassUsed, i);
      case kCalThru: return Thru(i);
      case kCalTrlThru: return BothWays(&TCalData::IsTRLThruSubclassUsed, i);
      case kCalTrlReflect: return Holds([&] { return cal.IsTRLReflSubclassUsed(k.CalPort, i); });
      case kCalTrlLine: return BothWays(&TCalData::IsTRLLineSubclassUsed, i);
      default: return false;
    }
  }

  // The range of the measured data of a subclass (source, receiver as the data keep them).
  std::pair<double, double> Range(int i) const {
    // Each limit is read by itself, so an abort in one gives 0 for that one alone. The plain data
    // are read here, without regard to the mixer flags, which is why SyncSubclassKeys asks for a
    // range only outside the mixer contexts.
    const int p = k.CalPort, o = k.CalOtherPort;
    switch (k.CalClass) {
      case kCalOpen: return {Read([&] { return cal.GetOpenMinFrequency(p, i); }), Read([&] { return cal.GetOpenMaxFrequency(p, i); })};
      case kCalShort: return {Read([&] { return cal.GetShortMinFrequency(p, i); }), Read([&] { return cal.GetShortMaxFrequency(p, i); })};
      case kCalLoad: return {Read([&] { return cal.GetLoadMinFrequency(p, i); }), Read([&] { return cal.GetLoadMaxFrequency(p, i); })};
      case kCalThru: return {Read([&] { return cal.GetThruMinFrequency(o, p, i); }), Read([&] { return cal.GetThruMaxFrequency(o, p, i); })};
      case kCalTrlThru: return {Read([&] { return cal.GetTRLThruMinFrequency(o, p, i); }), Read([&] { return cal.GetTRLThruMaxFrequency(o, p, i); })};
      case kCalTrlReflect: return {Read([&] { return cal.GetTRLReflMinFrequency(p, i); }), Read([&] { return cal.GetTRLReflMaxFrequency(p, i); })};
      case kCalTrlLine: return {Read([&] { return cal.GetTRLLineMinFrequency(o, p, i); }), Read([&] { return cal.GetTRLLineMaxFrequency(o, p, i); })};
      default: return {0, 0};
    }
  }

  // The same choice of port and frequency sets as Reflection, but asked for the class as a whole.
  // A change to the rule in one has to be made in the other too, or the page's marks and its ready
  // state would disagree.
  bool ReflectionClass(bool (TCalData::*plain)(int) const, bool (TCalData::*mixer)(int, int) const) const {
    if (k.CalScalarMixer) return Holds([&] { return (cal.*mixer)(k.CalPort, 0) && (cal.*mixer)(k.CalPort, 1); });
    return Holds([&] { return (cal.*plain)(Port()); });
  }
  bool ThruClassOneWay(int r, int s) const {
    if (k.CalScalarMixer) return Holds([&] { return cal.IsMixerThruMeasured(r, s, 0) && cal.IsMixerThruMeasured(r, s, 1); });
    return Holds([&] { return cal.IsThruMeasured(r, s); });
  }
  bool PairClass(bool (TCalData::*q)(int, int) const) const {
    return Holds([&] { return (cal.*q)(k.CalOtherPort, k.CalPort) && (cal.*q)(k.CalPort, k.CalOtherPort); });
  }

  // The whole class measured at the port or pair.
  bool Class() const {
    // Asks the data whether the class is complete instead of combining the subclass marks, because
    // one measured subclass need not cover the class.
    switch (k.CalClass) {
      case kCalOpen: return ReflectionClass(&TCalData::IsOpenMeasured, &TCalData::IsMixerOpenMeasured);
      case kCalShort: return ReflectionClass(&TCalData::IsShortMeasured, &TCalData::IsMixerShortMeasured);
      case kCalLoad: return ReflectionClass(&TCalData::IsLoadMeasured, &TCalData::IsMixerLoadMeasured);
      case kCalThru: {
        const bool forward = ThruClassOneWay(k.CalOtherPort, k.CalPort);
        return k.CalThruMode == 2 ? forward && ThruClassOneWay(k.CalPort, k.CalOtherPort) : forward;
      }
      case kCalTrlThru: return PairClass(&TCalData::IsTRLThruMeasured);
      case kCalTrlReflect: return Holds([&] { return cal.IsTRLReflMeasured(k.CalPort); });
      case kCalTrlLine: return PairClass(&TCalData::IsTRLLineMeasured);
      default: return false;
    }
  }
};

}  // namespace
}  // namespace cal_keys

// Refreshes the check marks of the subclass page and the table beside it from the class, ports and
// context stored in calKeys_. The labels and links are not touched here; PrepareSubclassPage sets
// those and then calls this.
void CalibrationController::SyncSubclassKeys() {
  if (main_.StartupGuard()) return;
  const TCalData* cal = cal_keys::ActiveCalData(Channels());
  // Without an active channel the marks are left as they were, not cleared.
  if (!cal) return;
  const cal_keys::ClassMeasure measure{*cal, calKeys_};
  const TKivButtonBar* page = main_.Controllers().SoftKeys().Keys().Page("bbSubclass");
  TSubclassInfo& info = main_.Controllers().Cellar().Editors().SubclassInfo1;
  const bool mixer = calKeys_.CalScalarMixer || calKeys_.CalVectorMixer;
  for (int i = 0; i < kKitSubclasses; ++i) {
    const bool measured = measure.Subclass(i);
    // The page and its keys may be missing; the info table is still filled, since it does not
    // depend on them.
    if (TKivSpeedButton* key = page ? page->GetButton(i) : nullptr) key->SetChecked(measured);
    // The frequency limits are cleared for an unmeasured subclass so that values from an earlier
    // class do not linger. In the mixer contexts they stay blank even when the subclass is
    // measured.
    if (measured && !mixer) {
      const auto [low, high] = measure.Range(i);
      info.SetFmin(i, low);
      info.SetFmax(i, high);
    } else {
      info.ClearFmin(i);
      info.ClearFmax(i);
    }
    info.SetUsed(i, measured);
  }
  // Readiness belongs to the whole class, so it is set once after the loop.
  info.SetReady(measure.Class());
}

void CalibrationController::SyncTRLMatchKeys() {
  if (main_.StartupGuard()) return;
  const TCalData* cal = cal_keys::ActiveCalData(Channels());
  if (!cal) return;
  const int p = calKeys_.CalPort, o = calKeys_.CalOtherPort, sub = calKeys_.CalSubclass;
  // Forward and reverse differ only in the order of the ports. For CalPort 0 and CalOtherPort 1
  // the forward key asks about (1, 0) and the reverse key about (0, 1).
  main_.Controllers().SoftKeys().Keys().SetChecked("btTRLMatchFwd", cal_keys::Holds([&] { return cal->IsTRLLineSubclassUsed(o, p, sub); }));
  main_.Controllers().SoftKeys().Keys().SetChecked("btTRLMatchRvs", cal_keys::Holds([&] { return cal->IsTRLLineSubclassUsed(p, o, sub); }));
}

// Marks the positions already measured for the stored class, subclass and port. The three branches
// ask different stores of the data: the TRL match, the scalar mixer's loads and the plain loads.
void CalibrationController::SyncSlidingLoadKeys() {
  if (main_.StartupGuard()) return;
  const TCalData* cal = cal_keys::ActiveCalData(Channels());
  const TKivButtonBar* page = main_.Controllers().SoftKeys().Keys().Page("bbSlidingLoad");
  if (!cal || !page) return;
  const CalKeyState& k = calKeys_;
  const int sub = k.CalSubclass;
  for (int i = 0; i < kSlidingPositions; ++i) {
    bool measured = false;
    if (k.CalClass == kCalTrlLine) {
      // Mode 1 swaps the pair. With CalPort 0 and CalOtherPort 1 the query is for (0, 1) in mode 1
      // and for (1, 0) otherwise.
      const int r = k.CalThruMode == 1 ? k.CalPort : k.CalOtherPort;
      const int s = k.CalThruMode == 1 ? k.CalOtherPort : k.CalPort;
      measured = cal_keys::Holds([&] { return cal->IsTRLMatchSlidingMeasured(r, s, sub, i); });
    } else if (k.CalScalarMixer) {
      // A position is marked once it is measured in both frequency sets; an abort in either leaves
      // it unmarked.
      measured = cal_keys::Holds([&] {
        return cal->IsMixerLoadSlidingMeasured(k.CalPort, 0, sub, i) && cal->IsMixerLoadSlidingMeasured(k.CalPort, 1, sub, i);
      });
    } else {
      const int port = k.CalVectorMixer ? cal->Setup().VMCPort : k.CalPort;
      measured = cal_keys::Holds([&] { return cal->IsLoadSlidingMeasured(port, sub, i); });
    }
    if (TKivSpeedButton* key = page->GetButton(i)) key->SetChecked(measured);
  }
}

// ---- the editors' events

void CalibrationController::LimitEditRowChanged() {
  if (main_.StartupGuard()) return;
  // Without an active trace the count is -1. No row can then satisfy both tests below, so the
  // delete key goes off without a separate case.
  const int count = cal_keys::Try([this] { return AsTrace(GetActiveChannel(Channels()).ActiveTrace()).Limits().GetLimitLine().SegmentCount(); }, -1);
  const int row = main_.Controllers().Cellar().Editors().LimitEdit1.GetCurrentRow();
  main_.Controllers().SoftKeys().Keys().SetEnabled("btLimitDelete", row >= 0 && row < count);
}

// The same rule as for the limit lines, applied to the bands of the ripple limit: the key is on
// only while the current row holds an existing band.
void CalibrationController::RippleLimitEditRowChanged() {
  if (main_.StartupGuard()) return;
  const int count = cal_keys::Try([this] { return AsTrace(GetActiveChannel(Channels()).ActiveTrace()).Limits().GetRippleLimit().BandCount(); }, -1);
  const int row = main_.Controllers().Cellar().Editors().RippleLimitEdit1.GetCurrentRow();
  main_.Controllers().SoftKeys().Keys().SetEnabled("btRippleLimitDelete", row >= 0 && row < count);
}

void CalibrationController::LossCompenEditRowChanged() {
  if (main_.StartupGuard()) return;
  const TCalData* cal = cal_keys::ActiveCalData(Channels());
  // The table belongs to the port chosen for power calibration, so its row count changes with that
  // port. A missing channel gives port -1, which fails the range test below and leaves no table to
  // delete from.
  const int port = cal ? cal->Setup().PowerCalPort : -1;
  const TLossCompen* table = port >= 0 && port < kKitPorts ? &cal->LossTable(port) : nullptr;
  const int count = table ? table->Count() : -1;
  const int row = main_.Controllers().Cellar().Editors().LossCompenEdit1.GetCurrentRow();
  main_.Controllers().SoftKeys().Keys().SetEnabled("btLossCompenDelete", row >= 0 && row < count);
}

// Relies on SelectedStandard, and so on the current rows of the kit and standard lists as well as
// on the row in the data table itself.
void CalibrationController::StdDataEditRowChanged() {
  if (main_.StartupGuard()) return;
  const TCalStd* s = SelectedStandard();
  const int row = main_.Controllers().Cellar().Editors().StdDataEdit1.GetCurrentRow();
  main_.Controllers().SoftKeys().Keys().SetEnabled("btStdDataDelLine", s && row >= 0 && row < s->RowCount());
}

// Handles each change reported by the kit library. `changed` names the kit that was altered, or is
// null when the change concerns the library itself, such as its impedances or selection. The order
// runs from the data to the keys and then to the editors, as the later steps read what the earlier
// ones set.
void CalibrationController::CalKitsChanged(TCalKit* changed) {
  if (main_.StartupGuard()) return;
  TCalKitsDM* library = modules_.calKits;
  if (!library) return;
  TCalKit* selected = cal_keys::SelectedKitOf(library);
  TCalData* cal = cal_keys::ActiveCalData(Channels());
  // Measurements were taken against the definitions of the kit in use, so altering that kit makes
  // them void. An edit to another kit, or a null `changed`, leaves them alone. This comes before
  // the syncs below so that the keys show the state after clearing.
  if (changed && changed == selected && cal) cal->ClearMeasurements();

  // An unusable selection gives an empty label, which clears the kit's name from the key and the
  // page titles.
  const std::string label = selected ? selected->Label : std::string();
  main_.Controllers().SoftKeys().Keys().SetSubCaption("btCalKit", label);
  for (const char* page : cal_keys::kKitTitlePages) cal_keys::SetPageSubTitle(main_.Controllers().SoftKeys().Keys(), page, label);

  SyncCalStandardKeys();
  main_.Controllers().SoftKeys().SyncPortExtension();

  const double z1 = library->GetSystemZ0(0), z2 = library->GetSystemZ0(1);
  main_.Controllers().SoftKeys().Keys().SetSubCaption("btPort1Z0", cal_keys::OhmText(z1));
  main_.Controllers().SoftKeys().Keys().SetSubCaption("btPort2Z0", cal_keys::OhmText(z2));
  main_.Controllers().SoftKeys().Keys().SetSubCaption("btAutoSelectZ0", OnOffText(library->AutoSelectZ0));
  // Equal impedances are shown once. Ports at 50 and 75 ohms show both values with a slash between
  // them, port 1 first.
  main_.Controllers().SoftKeys().Keys().SetSubCaption("btSystemZ0", z1 == z2 ? cal_keys::OhmText(z1) : cal_keys::OhmText(z1) + "/" + cal_keys::OhmText(z2));

  // From here on the keys act on the kit being edited, not on the selected one that gave the
  // titles above.
  const TCalKit* edited = SelectedKit();
  main_.Controllers().SoftKeys().Keys().SetEnabled("btAddStd", edited && edited->StdCount() < kMaxKitStds);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btPasteSTDs", edited && library->CanPasteStds());
  // The list is refilled first because SyncKitEditorKeys looks up the edited kit through the
  // list's current row.
  main_.Controllers().Cellar().Editors().CalKitsEdit1.Fill();
  SyncKitEditorKeys();

  // A waveguide kit measures through a waveguide adapter: delays in meters from its cut-off.
  if (cal && selected && selected->IsWaveguideKit()) {
    cal->SetAdapterMedia(kMediaWaveguide);
    cal->SetAdapterUnit(kOffsetMeters);
    // The cut-off comes from the lower frequency limit of the kit's first standard, so the order
    // of the standards matters in a waveguide kit.
    cal->SetAdapterCutoff(selected->GetStd(0).Fmin);
  }
  SyncOffsetUnitKeys();
}

// Follows the edited kit. The permittivity key is on only while offsets are given in meters; in
// the other units it still shows the value but cannot be pressed.
void CalibrationController::SyncOffsetUnitKeys() {
  const TCalKit* edited = SelectedKit();
  main_.Controllers().SoftKeys().Keys().CheckPageKey("bbOffsetUnit", edited ? edited->OffsetUnit : -1);
  main_.Controllers().SoftKeys().Keys().SetSubCaption("btOffsetEpsilon", edited ? FormatGeneral(edited->OffsetEpsilon, 7) : std::string());
  main_.Controllers().SoftKeys().Keys().SetEnabled("btOffsetEpsilon", edited && edited->OffsetUnit == kOffsetMeters);
}

// Refreshes everything that hangs on the current row of the kit list. Without a kit the keys go
// off, and the standard and class lists are filled from null, so each step has to cope with a null
// kit.
void CalibrationController::SyncKitEditorKeys() {
  if (main_.StartupGuard()) return;
  TCalKit* kit = SelectedKit();
  const std::string label = kit ? kit->Label : std::string();
  for (const char* page : {"bbCalKitsEdit", "bbDefineSTDs", "bbSpecifyCLSs"}) cal_keys::SetPageSubTitle(main_.Controllers().SoftKeys().Keys(), page, label);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btRestoreKit", kit && kit->Modified);
  // The same key does two jobs: on a predefined kit it is captioned as restoring, on a user's kit
  // as erasing. It is on only when the kit has been modified.
  if (TKivSpeedButton* restore = main_.Controllers().SoftKeys().Keys().Key("btRestoreKit"))
    restore->SetCaption(TranslateText(kit && kit->Predefined ? "Restore Cal Kit" : "Erase Cal Kit"));
  // Compares the slots by address, so two kits with equal labels are still told apart.
  const bool isSelected = kit && kit == cal_keys::SelectedKitOf(modules_.calKits);
  main_.Controllers().SoftKeys().Keys().SetChecked("btCalKitSelect", isSelected);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btCalKitSelect", kit != nullptr);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btCopyAllSTDs", kit && kit->StdCount() > 0);
  // The standards list must be filled before SyncStandardEditorKeys runs below, because that looks
  // up the current standard by the list's row.
  main_.Controllers().Cellar().Editors().CalStdsEdit1.Fill(kit);
  main_.Controllers().Cellar().Editors().StdClassEdit1.Fill(kit);
  main_.Controllers().SoftKeys().Keys().SetChecked("btSetAllPorts", kit && kit->SameStdsOnAllPorts);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btSetAllPorts", kit != nullptr);
  SyncStandardEditorKeys();
  SyncStrictAssignKey();
  SyncOffsetUnitKeys();
}

// Refreshes the keys and the data table that belong to the standard on the current row. It runs
// when that row changes and also at the end of a kit change, as the same row then means another
// standard.
void CalibrationController::SyncStandardEditorKeys() {
  if (main_.StartupGuard()) return;
  TCalStd* s = SelectedStandard();
  main_.Controllers().SoftKeys().Keys().SetEnabled("btStdDataEdit", s && s->StdType == kStdDataBased);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btDeleteSTD", s != nullptr);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btCopySTD", s != nullptr);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btStdDataClear", s && s->RowCount() > 0);
  // Reversing the ports makes sense only for a table with rows that describes two ports, so both
  // are required. The check mark below follows the standard's flag by itself.
  main_.Controllers().SoftKeys().Keys().SetEnabled("btStdReversePorts", s && s->RowCount() > 0 && s->IsTwoPortTable());
  main_.Controllers().SoftKeys().Keys().SetChecked("btStdReversePorts", s && s->ReversePorts);
  main_.Controllers().SoftKeys().Keys().CheckPageKey("bbStdDataFormat", s ? s->ViewFormat : -1);
  cal_keys::SetPageSubTitle(main_.Controllers().SoftKeys().Keys(), "bbStdDataEdit", s ? s->Label : std::string());
  main_.Controllers().Cellar().Editors().StdDataEdit1.Fill(s);
  // Called directly after the refill, since the number of rows may have changed although the user
  // has not clicked in the table.
  StdDataEditRowChanged();
}

void CalibrationController::SyncStrictAssignKey() {
  if (main_.StartupGuard()) return;
  main_.Controllers().SoftKeys().Keys().SetChecked("btStrictAssign", main_.Controllers().Cellar().Editors().StdClassEdit1.StrictAssign());
}

// ---- installation

void CalibrationController::InstallCalEditorEvents() {
  MainWindowEditors& e = main_.Controllers().Cellar().Editors();
  // The row events only follow the user's clicks; the pages that show them set their keys.
  e.LimitEdit1.OnSelect = [this] { LimitEditRowChanged(); };
  e.RippleLimitEdit1.OnSelect = [this] { RippleLimitEditRowChanged(); };
  e.LossCompenEdit1.OnSelect = [this] { LossCompenEditRowChanged(); };
  // The kit list opens on the selected kit, so that its pages start on the kit in use.
  e.CalKitsEdit1.Fill();
  if (modules_.calKits) {
    // The list's heading rows come before the kits, so the kit index is moved down by their
    // number: with one fixed row, kit 0 stands on row 1. The column is kept as it was.
    TEmiStringGrid& grid = e.CalKitsEdit1.Grid();
    grid.MoveTo(grid.Col(), modules_.calKits->SelectedKitIndex + grid.FixedRows());
  }
  // The cursor has to be on the selected kit before this call, which reads the current row. From
  // here each sync runs once by hand and then its handler is attached, so the keys are right
  // before the first click.
  SyncKitEditorKeys();
  e.CalKitsEdit1.OnRowChange = [this](int) { SyncKitEditorKeys(); };
  SyncStandardEditorKeys();
  e.CalStdsEdit1.OnRowChange = [this] { SyncStandardEditorKeys(); };
  StdDataEditRowChanged();
  e.StdDataEdit1.OnSelect = [this] { StdDataEditRowChanged(); };
  SyncStrictAssignKey();
  e.StdClassEdit1.OnCellChange = [this] { SyncStrictAssignKey(); };
}

// The handlers hold a pointer to this controller, so they have to be detached before it goes away
// while the editors live on. A handler added in InstallCalEditorEvents needs its line here too.
void CalibrationController::RemoveCalEditorEvents() {
  MainWindowEditors& e = main_.Controllers().Cellar().Editors();
  e.LimitEdit1.OnSelect = nullptr;
  e.RippleLimitEdit1.OnSelect = nullptr;
  e.LossCompenEdit1.OnSelect = nullptr;
  e.CalKitsEdit1.OnRowChange = nullptr;
  e.CalStdsEdit1.OnRowChange = nullptr;
  e.StdDataEdit1.OnSelect = nullptr;
  e.StdClassEdit1.OnCellChange = nullptr;
}

void CalibrationController::InstallCalKitEvents() {
  // Without a library there is nothing to follow, and the keys keep the state they have.
  if (!modules_.calKits) return;
  // Run as a change of the library itself: the start-up's measured standards stay.
  CalKitsChanged(nullptr);
  // Attached after the first run, so that run is the direct call above and not one set off by the
  // library.
  modules_.calKits->OnChange = [this](TCalKit* changed) { CalKitsChanged(changed); };
}

void CalibrationController::RemoveCalKitEvents() {
  // The library is owned elsewhere and may outlast this controller; clearing the handler keeps a
  // later change from calling into an object that is gone.
  if (modules_.calKits) modules_.calKits->OnChange = nullptr;
}


// ---- the key state and the sub-pages

namespace cal_keys {
namespace {

std::string Num(int n) { return std::to_string(n); }
std::string Word(const char* text) { return TranslateText(text); }
std::string PortWord(int n) { return Word("Port") + " " + Num(n); }

// Accepts a missing kit as well as a missing standard, so the page code needs just one null test.
const TCalStd* KitStd(const TCalKit* kit, int index) { return kit ? StdAt(*kit, index) : nullptr; }

// The kit's entry of the stored class at the stored port or pair, for a subclass; -1 for none
// (a class without a table, or ports the kit refuses).
int ClassEntry(const TCalKit& kit, const CalKeyState& k, int subclass) {
  // Chooses the table by the stored class. This must agree with the entry each standard key uses,
  // or the subclass page would list other standards than the key counted.
  try {
    switch (k.CalClass) {
      case kCalOpen: return kit.GetOpenStd(k.CalPort, subclass);
      case kCalShort: return kit.GetShortStd(k.CalPort, subclass);
      case kCalLoad: return kit.GetLoadStd(k.CalPort, subclass);
      case kCalThru: return kit.GetThruStd(k.CalOtherPort, k.CalPort, subclass);
      case kCalTrlThru: return kit.GetTRLThruStd(k.CalOtherPort, k.CalPort, subclass);
      case kCalTrlReflect: return kit.GetTRLReflStd(k.CalPort, subclass);
      case kCalTrlLine: return kit.GetTRLLineStd(k.CalOtherPort, k.CalPort, subclass);
      default: return -1;
    }
  } catch (const EAbort&) {
    return -1;
  }
}

std::string SubclassTitle(const CalKeyState& k) {
  // Ports are counted from 0 in the code and from 1 on the screen. Ports 0 and 1 give "Port 1-2
  // Thru" for a thru and "1-2 Thru/Line" for its TRL counterpart, before translation.
  const int n = k.CalPort + 1, m = k.CalOtherPort + 1;
  const std::string pair = Num(n) + "-" + Num(m) + " ";
  switch (k.CalClass) {
    case kCalOpen: return PortWord(n) + " " + Word("Open");
    case kCalShort: return PortWord(n) + " " + Word("Short");
    case kCalLoad: return PortWord(n) + " " + Word("Load");
    case kCalThru: return Word("Port") + " " + pair + Word("Thru");
    case kCalTrlThru: return pair + Word("Thru/Line");
    case kCalTrlReflect: return PortWord(n) + " " + Word("Reflect");
    case kCalTrlLine: return pair + Word("Line/Match");
    default: return "";
  }
}

bool IsLoadType(const TCalStd& s) { return s.StdType == kStdLoad || s.StdType == kStdSlidingLoad; }

}  // namespace
}  // namespace cal_keys

// The entry point for a click on a standard key. It stores what the key stands for in calKeys_,
// then either measures at once or prepares the sub-page that the key links to. The link was set by
// SyncStdKey, so the kit decides which of these happens.
void CalibrationController::CalStandardClick(TKivSpeedButton* key, int calClass, bool vectorMixer, bool scalarMixer, int thruMode,
                             int port, int otherPort) {
  using namespace cal_keys;
  // Swapped ports are turned into a plain one-direction request: a key for ports 0 and 1 is stored
  // as port 1 and other port 0. The later steps therefore never meet the swapped mode.
  if (thruMode == kCalSwappedPorts) {
    std::swap(port, otherPort);
    thruMode = kCalOneDirection;
  }
  // The whole state is replaced, so no flag or subclass from an earlier key survives. It has to be
  // stored before the branches below, because the measurement and the pages read it, and it is
  // stored even when no key is given.
  calKeys_ = CalKeyState{calClass, port, otherPort, thruMode, scalarMixer, vectorMixer, 0};
  if (!key) return;
  TKivButtonBar* link = key->Link();
  // The page the click came from becomes the target of the sub-page's title button, which leads
  // back.
  TKivButtonBar* from = key->ParentBar();
  if (!link) {
    MeasureCalKeyStandard(0);
  } else if (link == main_.Controllers().SoftKeys().Keys().Page(PageId::bbSubclass)) {
    PrepareSubclassPage(from);
  } else if (link == main_.Controllers().SoftKeys().Keys().Page(PageId::bbTRLMatch)) {
    PrepareTRLMatchPage(from);
  } else if (link == main_.Controllers().SoftKeys().Keys().Page(PageId::bbSlidingLoad)) {
    // The click skipped the subclass page, so subclass 0 is meant; SyncStdKey gives this link only
    // for a standard in that subclass.
    calKeys_.CalSubclass = 0;
    PrepareSlidingLoadPage(from, calKeys_.CalPort + 1);
  }
}

// Turns the stored key state into a measurement request for the active channel. The sliding
// position is passed in and not stored, because it changes with each key of the sliding-load page
// while the rest of the state stays.
void CalibrationController::MeasureCalKeyStandard(int slidingPosition) {
  using namespace cal_keys;
  const CalKeyState& k = calKeys_;
  // The measurement takes receiver then source; a plain reflection standard is at one port.
  const bool reflection = k.CalClass == kCalOpen || k.CalClass == kCalShort || k.CalClass == kCalLoad || k.CalClass == kCalTrlReflect;
  // An open at port 1 is requested with receiver 1 and source 1. A thru with CalPort 0 and
  // CalOtherPort 1 has receiver 1 and source 0. In the scalar-mixer context even a reflection
  // standard takes the other port as its receiver.
  const int receiver = reflection && !k.CalScalarMixer ? k.CalPort : k.CalOtherPort;
  CalStandardRequest request;
  request.stdClass = k.CalClass;
  request.subclass = k.CalSubclass;
  request.receiver = receiver;
  request.source = k.CalPort;
  request.mode = k.CalThruMode;
  request.slidingPosition = slidingPosition;
  request.scalarMixer = k.CalScalarMixer;
  request.vmcStandard = k.CalVectorMixer;
  MeasureCalStandard(KeyContext(main_).CalMeasure(), GetActiveChannel(Channels()), request);
}

// Fills the subclass page for the class in calKeys_: title, labels, enabled states and where each
// key leads. It must follow the storing of the key state, and it runs on each opening because the
// kit or the ports may have changed since.
void CalibrationController::PrepareSubclassPage(TKivButtonBar* from) {
  using namespace cal_keys;
  TKivButtonBar* page = main_.Controllers().SoftKeys().Keys().Page(PageId::bbSubclass);
  if (!page) return;
  page->TopButton().SetLink(from);
  const std::string title = SubclassTitle(calKeys_);
  page->TopButton().SetCaption(title);
  TSubclassInfo& info = main_.Controllers().Cellar().Editors().SubclassInfo1;
  info.SetTitle(title);
  const TCalKit* kit = SelectedKitOf(modules_.calKits);
  // Without a device the family is 0, which does not shut out the unknown thru below.
  const int family = modules_.device ? modules_.device->HardwareFamily : 0;
  for (int i = 0; i < kKitSubclasses; ++i) {
    TKivSpeedButton* key = page->GetButton(i);
    if (!key) continue;
    const TCalStd* s = kit ? KitStd(kit, ClassEntry(*kit, calKeys_, i)) : nullptr;
    // Both the key and the info table are blanked, and the old link is removed, so nothing of the
    // class shown before remains.
    if (!s) {
      key->SetSubCaption("");
      info.SetStdLabel(i, "");
      key->SetEnabled(false);
      key->SetLink(nullptr);
      continue;
    }
    key->SetSubCaption(s->Label);
    info.SetStdLabel(i, s->Label);
    // An unknown thru is measured only both ways, and not on the family that cannot.
    key->SetEnabled(s->StdType != kStdUnknownThru ||
                    (calKeys_.CalClass == kCalThru && calKeys_.CalThruMode == kCalBothDirections && family != 1));
    // This test comes before the one for sliding loads because a sliding load satisfies both. In
    // the line class the port has to be chosen on the match page first, and that page then leads
    // on to the positions.
    if (calKeys_.CalClass == kCalTrlLine && IsLoadType(*s))
      key->SetLink(main_.Controllers().SoftKeys().Keys().Page(PageId::bbTRLMatch));
    else if (s->StdType == kStdSlidingLoad)
      key->SetLink(main_.Controllers().SoftKeys().Keys().Page(PageId::bbSlidingLoad));
    else
      key->SetLink(nullptr);
  }
  // The check marks and frequency ranges come last, from the measured data and for the same stored
  // state.
  SyncSubclassKeys();
}

// Prepares the page that measures a load as the TRL match at either port of the pair. The class,
// ports and subclass must already be in calKeys_, since the standard is looked up from them.
void CalibrationController::PrepareTRLMatchPage(TKivButtonBar* from) {
  using namespace cal_keys;
  TKivButtonBar* page = main_.Controllers().SoftKeys().Keys().Page(PageId::bbTRLMatch);
  if (!page) return;
  const int n = calKeys_.CalPort + 1, m = calKeys_.CalOtherPort + 1;
  page->TopButton().SetLink(from);
  page->TopButton().SetCaption(Num(n) + "-" + Num(m) + " " + Word("Line/Match"));
  TKivSpeedButton* fwd = main_.Controllers().SoftKeys().Keys().Key(KeyId::btTRLMatchFwd);
  TKivSpeedButton* rvs = main_.Controllers().SoftKeys().Keys().Key(KeyId::btTRLMatchRvs);
  if (fwd) fwd->SetSubCaption(PortWord(n));
  if (rvs) rvs->SetSubCaption(PortWord(m));
  const TCalKit* kit = SelectedKitOf(modules_.calKits);
  int entry = -1;
  if (kit) {
    try {
      // Ports or a subclass that the kit refuses leave the entry at -1, which gives no standard
      // below and so an empty label and two disabled keys.
      entry = kit->GetTRLLineStd(calKeys_.CalOtherPort, calKeys_.CalPort, calKeys_.CalSubclass);
    } catch (const EAbort&) {
      entry = -1;
    }
  }
  const TCalStd* s = KitStd(kit, entry);
  page->TopButton().SetSubCaption(s ? s->Label : std::string());
  // A sliding load needs the page of positions next, whichever port is chosen; a fixed load has no
  // link, so its keys measure directly.
  TKivButtonBar* next = s && s->StdType == kStdSlidingLoad ? main_.Controllers().SoftKeys().Keys().Page(PageId::bbSlidingLoad) : nullptr;
  // Both keys share the one standard, so they are on or off together and lead to the same place.
  // Either of them may be missing from the page.
  for (TKivSpeedButton* key : {fwd, rvs}) {
    if (!key) continue;
    key->SetEnabled(s != nullptr);
    key->SetLink(next);
  }
  SyncTRLMatchKeys();
}

// `shownPort` is the number for the title and counts from 1; the click on a load key passes
// CalPort + 1. It affects the caption only, and the check marks still follow the ports in
// calKeys_.
void CalibrationController::PrepareSlidingLoadPage(TKivButtonBar* from, int shownPort) {
  using namespace cal_keys;
  TKivButtonBar* page = main_.Controllers().SoftKeys().Keys().Page(PageId::bbSlidingLoad);
  if (!page) return;
  page->TopButton().SetLink(from);
  page->TopButton().SetCaption(PortWord(shownPort) + " " + Word("Sliding Load"));
  SyncSlidingLoadKeys();
}

// ---- the channel calibration files

namespace cal_keys {
namespace {

constexpr const char* kCalFileFilter = "Calibration files (*.cal)|*.cal|All files (*.*)|*.*";

// The answer is empty when no file was chosen, and both callers then return without doing
// anything. The folder offered is the one kept for state files.
std::optional<std::string> ChooseCalFile(const FileChooser& files, bool save) {
  return files.Choose(save, DataFolder::State, kCalFileFilter, "cal");
}

}  // namespace
}  // namespace cal_keys

void CalibrationController::SaveChannelCalibrationKey() {
  const std::optional<std::string> path = cal_keys::ChooseCalFile(main_.Files(), true);
  if (!path) return;
  ShowFailureInBox([&] {
    // The dialog asked before letting an existing file be chosen.
    main_.Analyzer().SaveChannelCal(TAnalyzer::LocalStatePath(*path, ".cal"), main_.Analyzer().ActiveView(), false);
    // Reached only when the save did not throw, so a folder where saving failed is not remembered.
    SaveHistoryFolder(DataFolder::State, *path);
  });
}

void CalibrationController::RecallChannelCalibrationKey() {
  const std::optional<std::string> path = cal_keys::ChooseCalFile(main_.Files(), false);
  if (!path) return;
  ShowFailureInBox([&] {
    // The file is read into the view that is active at this moment, and as with saving, the folder
    // is remembered only after success.
    main_.Analyzer().RecallChannelCal(TAnalyzer::LocalStatePath(*path, ".cal"), main_.Analyzer().ActiveView());
    SaveHistoryFolder(DataFolder::State, *path);
  });
}

// ---- the calibration progress cell and the kit editors

void CalibrationController::ShowCalProgress() {
  // Counts the users of the cell, so that overlapping ones can share it: after two calls to show,
  // the first hide leaves the cell visible and the second removes it. Each show needs its own
  // hide.
  ++calProgressUsers_;
  main_.Controllers().Status().Bar().SetVisible(StatusCell::CalProgress, true);
}

void CalibrationController::HideCalProgress() {
  // The count stops at 0, so a hide without a show before it cannot cancel out a later show.
  if (calProgressUsers_ > 0) --calProgressUsers_;
  main_.Controllers().Status().Bar().SetVisible(StatusCell::CalProgress, calProgressUsers_ > 0);
}

// Redraws the kit list and what depends on its current row, without the rest of CalKitsChanged:
// the measurements, the page titles of the kit in use and the impedance keys stay as they are. The
// list is filled first because the sync reads its row.
void CalibrationController::RefreshCalKits() {
  if (main_.StartupGuard()) return;
  main_.Controllers().Cellar().Editors().CalKitsEdit1.Fill();
  SyncKitEditorKeys();
}

}  // namespace orbel
