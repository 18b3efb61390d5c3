/*
 * Builds the soft-key pages from constant tables of pages and keys and connects their events to
 * the handlers of the action table. Construction takes two passes: first the bars with their keys,
 * then the links, page events and page registration, which need the bars to exist. Each event goes
 * through DispatchKeyAction with the action it belongs to, and the handler receives the shared
 * window context. The callbacks refer to that context inside this object, so it must live as long
 * as they can fire. Trimming for the system at hand is a later, separate step.
 */
#include "app/keys/soft_key_pages.h"

#include <string>

#include "app/keys/main_window_keys.h"
#include "controls/picture.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/localisation/lang.h"

namespace orbel {
namespace {

// The user's language for a text of the table; an empty text stays empty.
std::string PageText(const char* text) {
  // Without a loaded language the table's own text is used. Translation happens while the pages
  // are built, so the language has to be in place before that.
  const std::string original(text);
  if (original.empty() || !HasLang()) return original;
  return Lang().Translate(original);
}

TBreakType BreakOf(KeyBreak b) {
  switch (b) {
    case KeyBreak::Top: return btTop;
    case KeyBreak::Bottom: return btBottom;
    case KeyBreak::Both: return btBoth;
    case KeyBreak::None: break;
  }
  return btNone;
}

// The bar creates the key and the caller gets a reference to it as the common base type. Plain
// click keys leave the switch and are made after it.
TKivSpeedButton& MakeKey(TKivButtonBar& bar, const KeyRow& row) {
  switch (row.kind) {
    case KeyKind::Value: {
      auto& key = bar.CreateButton<TKivEditButton>();
      // The flag in the row marks the exception, so it is negated: a row without it uses suffixes.
      key.SetUseSufficses(!row.Has(kKeyNoSuffixes));
      key.SetBigValue(row.Has(kKeyBigValue));
      key.SetDelayedIncrement(row.Has(kKeyDelayedIncrement));
      return key;
    }
    case KeyKind::Text: return bar.CreateButton<TKivTextButton>();
    case KeyKind::Click: break;
  }
  return bar.CreateButton<TKivSpeedButton>();
}

}  // namespace

TSoftKeyPages::TSoftKeyPages(TMain& main, TMainWindowKeys& keys, const KeyActionTable& actions)
    : ctx_(main), actions_(actions) {
  pages_.reserve(kPageCount);
  for (const PageRow& row : kPageRows) {
    auto& bar = *pages_.emplace_back(std::make_unique<TKivButtonBar>());
    bar.SetName(row.name);
    bar.SetParent(&container_);
    bar.TopButton().SetCaption(PageText(row.title));
    bar.TopButton().SetSubCaption(PageText(row.subtitle));
    // Each page owns a contiguous run of the key table: firstKey 4 and keyCount 3 take rows 4, 5
    // and 6.
    for (std::size_t i = row.firstKey; i < row.firstKey + row.keyCount; ++i) {
      const KeyRow& k = kKeyRows[i];
      TKivSpeedButton& key = MakeKey(bar, k);
      key.SetName(k.name);
      key.SetTop(k.position);  // the bar orders its keys by their place
      key.SetCaption(PageText(k.caption));
      key.SetSubCaption(PageText(k.subCaption));
      key.SetShortSubCaption(PageText(k.shortSubCaption));
      key.SetExportSubCaption(!k.Has(kKeyNoExport));
      key.SetTag(k.tag);
      key.SetRadioItem(k.Has(kKeyRadio));
      key.SetChecked(k.Has(kKeyChecked));
      key.SetEnabled(!k.Has(kKeyDisabled));
      key.SetBreak(BreakOf(k.breakLines));
      if (*k.glyph) key.SetGlyph(TPicture::FromResource(k.glyph));
      // Binding follows the setters above, so setting the initial caption, check mark or enabled
      // state cannot call an action handler.
      Bind(k, key);
      // The row index doubles as the KeyId, so the enumeration and the key table must keep the
      // same order. The same holds for PageId and the page table below.
      keys_[i] = &key;
      keys.AddKey(static_cast<KeyId>(i), key);
    }
    // The form's checked keys are set before the bar hears their changes, so the titles keep
    // their default second lines.
    bar.Loaded();
  }
  // The links once every page exists.
  for (std::size_t p = 0; p < kPageRows.size(); ++p) {
    const PageRow& row = kPageRows[p];
    TKivButtonBar& bar = *pages_[p];
    if (row.parent) bar.TopButton().SetLink(&Page(*row.parent));
    BindPage(row, bar);
    keys.AddPage(static_cast<PageId>(p), bar);
  }
  // Key links wait for the same reason as page links: a key may lead to a page that stands later
  // in the table.
  for (std::size_t i = 0; i < kKeyRows.size(); ++i)
    if (kKeyRows[i].link) keys_[i]->SetLink(&Page(*kKeyRows[i].link));
}

TSoftKeyPages::~TSoftKeyPages() = default;

// Sets an event only where the action has a handler. Handlers are copied into the callbacks, and
// those for values or text take effect only on keys of the matching kind.
void TSoftKeyPages::Bind(const KeyRow& row, TKivSpeedButton& key) {
  const KeyActionHandlers& h = actions_.Get(row.action);
  const KeyAction action = row.action;
  const KeyContext& window = ctx_;
  if (h.click)
    key.OnAction = [&window, action, click = h.click](TKivSpeedButton& k) {
      return DispatchKeyAction(action, [&] { click(window, k); });
    };
  if (auto* edit = dynamic_cast<TKivEditButton*>(&key)) {
    if (h.getValue)
      edit->OnGetValue = [&window, edit, action, get = h.getValue] {
        // The 0 is what the key gets if the dispatch returns without the handler having assigned a
        // value.
        double value = 0;
        DispatchKeyAction(action, [&] { value = get(window, *edit); });
        return value;
      };
    if (h.setValue)
      edit->OnSetValue = [&window, edit, action, set = h.setValue](double value) {
        DispatchKeyAction(action, [&] { set(window, *edit, value); });
      };
    if (h.increment)
      edit->OnIncrement = [&window, edit, action, inc = h.increment](double& value, int rate) {
        DispatchKeyAction(action, [&] { inc(window, *edit, value, rate); });
      };
    // The mouse handler has its own action in the row, so it is looked up and dispatched under
    // that one instead of the key's main action.
    const KeyAction down = row.mouseDown;
    if (KeyMouseDownHandler md = actions_.Get(down).mouseDown)
      edit->OnMouseDown = [&window, edit, down, md](TControl&, TMouseButton b, TShiftState s, int x, int y) {
        DispatchKeyAction(down, [&] { md(window, *edit, b, s, x, y); });
      };
  }
  if (auto* text = dynamic_cast<TKivTextButton*>(&key); text && h.setText)
    text->OnSetText = [&window, text, action, set = h.setText](const std::string& value) {
      DispatchKeyAction(action, [&] { set(window, *text, value); });
    };
}

void TSoftKeyPages::BindPage(const PageRow& row, TKivButtonBar& bar) {
  const KeyContext& window = ctx_;
  // An action without a handler yields an empty function, which leaves the bar's event unset.
  auto event = [&](KeyAction action) -> TNotifyEvent {
    const PageEventHandler handler = actions_.Get(action).pageEvent;
    if (!handler) return {};
    return [&window, &bar, action, handler](TControl&) { DispatchKeyAction(action, [&] { handler(window, bar); }); };
  };
  bar.OnShow = event(row.events.show);
  bar.OnHide = event(row.events.hide);
  bar.OnEnter = event(row.events.enter);
  bar.OnClick = event(row.events.click);
  bar.TopButton().OnClick = event(row.events.titleClick);
  bar.TopButton().OnEnter = event(row.events.titleEnter);
}

// Meant to run once: the unconditional removals take another key off on each run, while the
// removals down to a given count would change nothing the second time.
void TSoftKeyPages::TrimPages() {
  auto removeFromEnd = [](TKivButtonBar& bar, int keep) {
    while (bar.ButtonCount() > keep) bar.RemoveLastButton();
  };
  Page(PageId::bbSystem).RemoveLastButton();
  removeFromEnd(Page(PageId::bbFactoryPwrCal), 3);
  // Every key below "EEPROM Info..."; a page without it keeps its keys.
  TKivButtonBar& service = Page(PageId::bbService);
  const int info = KeyRowOf(KeyId::btDeviceInfo).position;
  // The position counts from 0, hence the added one: with position 6, seven keys stay, the last
  // being the information key itself.
  if (KeyRowOf(KeyId::btDeviceInfo).page == PageId::bbService) removeFromEnd(service, info + 1);
  removeFromEnd(Page(PageId::bbSensitivity), 1);
  removeFromEnd(Page(PageId::bbLOPower), 1);
  Page(PageId::bbMeas).RemoveLastButton();
  Page(PageId::bbMeas).RemoveLastButton();
  // These keys are disabled and not removed, so the keys around them keep their places.
  for (KeyId id : {KeyId::btAnalyzerdModelLink, KeyId::btAnalyzerSerialValue, KeyId::btDemoMode})
    Key(id).SetEnabled(false);
  Page(PageId::bbMiscSetup).RemoveLastButton();
}

void TSoftKeyPages::EnableLanguageKey(std::size_t languagesOffered) {
  // With a single language there is nothing to choose, so the key needs at least two to be
  // enabled.
  Key(KeyId::btLangLink).SetEnabled(languagesOffered > 1);
}

void TSoftKeyPages::ShowMainPage() {
  TKivButtonBar& root = Page(PageId::bbMain);
  root.SetTopmost(true);
  root.TopButton().SetFocus();
}

}  // namespace orbel
