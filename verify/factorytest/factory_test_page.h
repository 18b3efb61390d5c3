#pragma once
// One test page of the factory acceptance test form: its grids, labels and buttons as logic,
// and the four operations the report calls: Evaluate recomputes the page's derived cells and
// labels and posts its protocol results and conclusion; Save writes its report sections (true
// when anything was written); Load reads them and evaluates; Clear empties the stored cells and
// evaluates. The form's window shows every page from Grids(), Labels() and Buttons() alone.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/table_grid/table_grid.h"
#include "verify/factorytest/factory_pages.h"
#include "verify/report/report_cells.h"

namespace orbel {

class TFastIni;
class TFactoryTest;

struct FactoryGridRef {
  const char* name;  // "gr2"
  TTableGrid* grid;
};
struct FactoryLabel {
  const char* name;     // "lb2_Res"
  const char* caption;  // the text before it ("Максимальное отклонение:"), may be empty
  std::string text;
};
struct FactoryButton {
  const char* name;     // "bt_m3"
  const char* caption;  // "Измерить"
  std::function<void()> click;
};

class TFactoryTestPage {
public:
  explicit TFactoryTestPage(TFactoryTest& form) : form_(form) {}
  virtual ~TFactoryTestPage() = default;
  TFactoryTestPage(const TFactoryTestPage&) = delete;
  TFactoryTestPage& operator=(const TFactoryTestPage&) = delete;

  virtual FactoryPage Page() const = 0;
  // The tab was shown: the page sets the analyzer up (most pages: the standard power set-up).
  virtual void Show() {}
  virtual void Evaluate() = 0;
  virtual bool Save(TFastIni& store) const = 0;
  virtual void Load(const TFastIni& store) = 0;
  virtual void Clear() = 0;
  // The family's texts in the page's grids (the form's limits are set already).
  virtual void ApplyModelLimits() {}

  virtual std::vector<FactoryGridRef> Grids() = 0;
  virtual std::vector<FactoryLabel> Labels() const { return {}; }
  virtual std::vector<FactoryButton> Buttons() { return {}; }

protected:
  // The page's own report section (page table).
  std::string_view Section() const { return FactoryPageInfoOf(Page()).section; }
  // A complete page posts its item's result and conclusion; an incomplete one empties both.
  void PostItem(int item, bool complete, std::string_view result, bool pass);

  TFactoryTest& form_;
};

}  // namespace orbel
