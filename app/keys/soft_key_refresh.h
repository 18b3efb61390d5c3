#pragma once
// The rules that bring the soft keys into line with the model: check marks, second lines and
// enabled states from the active channel window, its channel, scan range and active trace.
// Each rule names the keys (or pages) it writes; a key has exactly one rule, and the rules keep
// one fixed order. The rules are grouped per page by the keys they name, so a refresh can run
// only those of the page in front and of the pages whose checked choice a key of that page
// shows; the full run of every rule stays beside it (the form every page must agree with).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <unordered_map>
#include <vector>

namespace orbel {

class TMain;
class TMainWindowKeys;
class TKivButtonBar;
class TKivSpeedButton;
struct RefreshReads;

// Where a rule stands in the refresh: before the synchronisation, inside it (its own steps,
// then the port extension), or after it.
enum class RuleSection : std::uint8_t { Leading, Sync, PortExtension, Trailing };

struct SoftKeyRule {
  RuleSection section;
  // The keys and pages the rule writes, by name.
  std::vector<const char*> targets;
  void (*run)(const RefreshReads&);
};

// The rule table, in refresh order.
std::span<const SoftKeyRule> SoftKeyRules();

// Radio by position or by tag: that key of the page checked and the page's other radio keys
// cleared; a value that names no key of the page checks none and clears every radio key, so the
// page title and its parent key show no stale choice.
void CheckRadioAt(const TMainWindowKeys& keys, const char* page, int position);
void CheckRadioByTag(const TMainWindowKeys& keys, const char* page, int tag);

class SoftKeyRefresh {
public:
  explicit SoftKeyRefresh(TMain& main) : main_(main) {}

  // Every rule of the table, or those of the sections given, in table order.
  void RunAll();
  void RunSections(std::initializer_list<RuleSection> sections);
  // The rules of the page in front and of the pages whose choice its keys show.
  void RunFront();
  // The rules of one page and of the pages whose choice its keys show.
  void RunPage(const TKivButtonBar& page);

  // The page in front, or none.
  TKivButtonBar* FrontPage() const;
  // The page and, down its key links level by level, every page whose checked choice one of its
  // keys shows: a linked page whose title returns to the opener's page and that has radio keys.
  std::vector<const TKivButtonBar*> ExportingPages(const TKivButtonBar& page) const;

private:
  void Index();
  bool Ready() const;

  TMain& main_;
  std::uint64_t indexedGeneration_ = ~std::uint64_t{0};
  std::unordered_map<const TKivButtonBar*, std::vector<int>> rulesOfPage_;
  std::vector<int> scratch_;
};

}  // namespace orbel
