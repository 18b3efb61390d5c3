/*
 * Takes one snapshot of the model per refresh and hands it to the rules of the table, which write
 * the soft keys. A full run or a run by section walks the table directly. A page run works from an
 * index of rules per page: it collects those of the page and of the linked pages whose choice it
 * shows, sorts them back into table order and runs each once. The index is rebuilt when the key
 * registry's generation changes, and no run does anything while the start-up guard is set. The
 * radio, range and text helpers shared by the rules are here too.
 */
#include "app/keys/soft_key_refresh.h"

#include <algorithm>
#include <unordered_set>

#include "app/main_window.h"
#include "app/keys/key_context.h"
#include "app/keys/soft_key_reads.h"
#include "calkit/data/cal_data.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/footer/channel_footer.h"
#include "display/channel_window.h"
#include "foundation/localisation/lang.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/str_mult.h"
#include "model/channel/channel.h"
#include "sweep/scanner/scanner.h"
#include "trace/trace.h"

namespace orbel {
namespace {

// Fills the snapshot from the outside in, so a rule that finds a trace may use the view and
// channel without testing them. With an active view index outside the range it returns early:
// device, engine and the hidden flag are set, the rest stays null.
RefreshReads GatherReads(TMain& main) {
  RefreshReads r{main, main.Controllers().SoftKeys().Keys()};
  r.device = main.Modules().device;
  r.engine = KeyContext(main).Engine();
  r.hidden = SecurityLevel() != Security::None;
  const int active = main.Analyzer().ActiveView();
  if (active < 0 || active >= kChannelWindowCount) return r;
  r.view = &main.Controllers().ChannelWindows().View(active);
  r.channel = &r.view->Channel();
  r.range = r.channel->ScanRange.get();
  // A null store or one of another type both end as null here, since dynamic_cast passes null
  // through.
  r.cal = dynamic_cast<TCalData*>(r.channel->CalData.get());
  const int t = r.channel->ActiveTraceIndex;
  if (t >= 0 && t < r.channel->TraceCount()) r.trace = dynamic_cast<TTrace*>(&r.channel->Trace(t));
  if (r.trace) {
    r.markers = &r.trace->Markers();
    const int m = r.markers->ActiveMarkerIndex();
    if (m >= 0 && m < r.markers->MarkerCount()) r.marker = &r.markers->Marker(m);
  }
  return r;
}

// Only radio keys are touched, so plain check keys on the same page keep their marks. A null
// exception clears every radio key.
void ClearRadioKeys(const TKivButtonBar& bar, const TKivSpeedButton* except) {
  for (int i = 0; i < bar.ButtonCount(); ++i)
    if (TKivSpeedButton* key = bar.GetButton(i); key != except && key->RadioItem()) key->SetChecked(false);
}

void CheckRadioKey(const TKivButtonBar& bar, TKivSpeedButton* key) {
  // The others first, so that the choice exported last is the checked one.
  ClearRadioKeys(bar, key);
  if (key) key->SetChecked(true);
}

}  // namespace

std::string RefreshReads::HiddenText(const std::string& text) const {
  return hidden ? std::string(kHiddenValueText) : text;
}

void RefreshReads::Hidden(const char* key, const std::string& text) const {
  Sub(key, HiddenText(text));
  Enable(key, !hidden);
}

std::string ValueWithUnit(double value, int unitKind) { return Str_Mult(value) + UnitSymbol(unitKind); }
std::string ValueWithUnitText(double value, const std::string& unit) { return Str_Mult(value) + unit; }
std::string PercentText(int percent) { return std::to_string(percent) + " %"; }

bool InRange(int x, int lo, int hi) { return x >= lo && x <= hi; }
std::string PortText(int port0) { return std::to_string(port0 + 1); }
bool CalPort(int p) { return p == 0 || p == 1; }
bool EngineReady(const RefreshReads& r) { return r.engine && r.engine->Ready(); }
bool NamesRow(int row, int count) { return row >= 0 && row < count; }
bool InFront(const RefreshReads& r, const char* page) {
  // A name that is not registered counts as not in front.
  const TKivButtonBar* p = r.keys.Page(page);
  return p && p->Topmost();
}

void CheckRadioAt(const TMainWindowKeys& keys, const char* page, int position) {
  if (const TKivButtonBar* bar = keys.Page(page)) CheckRadioKey(*bar, bar->GetButton(position));
}

void CheckRadioByTag(const TMainWindowKeys& keys, const char* page, int tag) {
  if (const TKivButtonBar* bar = keys.Page(page)) CheckRadioKey(*bar, bar->GetButtonByTag(tag));
}

bool SoftKeyRefresh::Ready() const { return !main_.StartupGuard(); }

void SoftKeyRefresh::RunAll() {
  if (!Ready()) return;
  const RefreshReads reads = GatherReads(main_);
  for (const SoftKeyRule& rule : SoftKeyRules()) rule.run(reads);
}

void SoftKeyRefresh::RunSections(std::initializer_list<RuleSection> sections) {
  if (!Ready()) return;
  const RefreshReads reads = GatherReads(main_);
  for (const SoftKeyRule& rule : SoftKeyRules())
    if (std::find(sections.begin(), sections.end(), rule.section) != sections.end()) rule.run(reads);
}

TKivButtonBar* SoftKeyRefresh::FrontPage() const {
  for (TKivButtonBar* page : main_.Controllers().SoftKeys().Keys().Pages())
    if (page->Topmost()) return page;
  return nullptr;
}

std::vector<const TKivButtonBar*> SoftKeyRefresh::ExportingPages(const TKivButtonBar& page) const {
  std::vector<const TKivButtonBar*> pages{&page};
  // Level by level: a choice climbs from a page to its opener only through radio openers, so
  // below the first level only those lead further.
  for (std::size_t level = 0; level < pages.size(); ++level) {
    // This refers to the page itself and not to the vector's element, so it stays valid when
    // push_back below moves the vector's storage.
    const TKivButtonBar& from = *pages[level];
    for (int i = 0; i < from.ButtonCount(); ++i) {
      const TKivSpeedButton* opener = from.GetButton(i);
      const TKivButtonBar* to = opener->Link();
      if (!to || (level > 0 && !opener->RadioItem())) continue;
      // The title must lead back to this page; a page merely reachable from here but returning
      // elsewhere does not show its choice here.
      if (to->TopButton().Link() != &from) continue;
      // The list is both the queue and the record of visited pages, so links that form a circle
      // cannot make the walk endless.
      if (std::find(pages.begin(), pages.end(), to) != pages.end()) continue;
      bool radio = false;
      for (int k = 0; k < to->ButtonCount() && !radio; ++k) radio = to->GetButton(k)->RadioItem();
      if (radio) pages.push_back(to);
    }
  }
  return pages;
}

void SoftKeyRefresh::Index() {
  const TMainWindowKeys& keys = main_.Controllers().SoftKeys().Keys();
  if (indexedGeneration_ == keys.Generation()) return;
  indexedGeneration_ = keys.Generation();
  rulesOfPage_.clear();
  std::unordered_map<const TKivSpeedButton*, const TKivButtonBar*> pageOfKey;
  for (const TKivButtonBar* page : keys.Pages())
    for (int i = 0; i < page->ButtonCount(); ++i) pageOfKey.emplace(page->GetButton(i), page);
  const std::span<const SoftKeyRule> rules = SoftKeyRules();
  for (int r = 0; r < static_cast<int>(rules.size()); ++r) {
    for (const char* name : rules[static_cast<std::size_t>(r)].targets) {
      // A target is tried as a page name first and as a key name second; a key stands for the page
      // that holds it.
      const TKivButtonBar* page = keys.Page(name);
      if (!page)
        if (const TKivSpeedButton* key = keys.Key(name))
          if (auto it = pageOfKey.find(key); it != pageOfKey.end()) page = it->second;
      if (!page) continue;
      std::vector<int>& list = rulesOfPage_[page];
      // Rule numbers only rise in this loop, so a rule's earlier entry for the same page can only
      // be the last one, and comparing with the back is enough.
      if (list.empty() || list.back() != r) list.push_back(r);
    }
  }
}

void SoftKeyRefresh::RunPage(const TKivButtonBar& page) {
  if (!Ready()) return;
  Index();
  scratch_.clear();
  for (const TKivButtonBar* p : ExportingPages(page))
    if (auto it = rulesOfPage_.find(p); it != rulesOfPage_.end())
      scratch_.insert(scratch_.end(), it->second.begin(), it->second.end());
  if (scratch_.empty()) return;
  // The table's order, each rule once.
  std::sort(scratch_.begin(), scratch_.end());
  // Unique drops only neighbours that are equal, hence the sort first: lists 3, 7 and 5, 7 become
  // 3, 5, 7.
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
  const RefreshReads reads = GatherReads(main_);
  const std::span<const SoftKeyRule> rules = SoftKeyRules();
  for (int r : scratch_) rules[static_cast<std::size_t>(r)].run(reads);
}

void SoftKeyRefresh::RunFront() {
  if (const TKivButtonBar* page = FrontPage()) RunPage(*page);
}

}  // namespace orbel
