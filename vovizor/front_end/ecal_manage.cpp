// Managing the selected module's characterizations: the form, then one operation on the page
// it was left on. Every refusal comes before the first write.
#include <iostream>

#include "foundation/alerts/message_boxes.h"
#include "foundation/alerts/misc_setup.h"
#include "vovizor/front_end/characterization_manager.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/front_end/user_characterization.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_forms.h"

namespace orbel {
namespace {

// Shown for a number out of range and for a failed read, write or clear alike, so the box does not
// tell which step failed.
constexpr const char* kReadError = "   VoviZor Read Error   ";
constexpr const char* kNoFit = "The characterization does not fit into the destination";
constexpr const char* kSameCharacterization = "Choose two different characterizations";
constexpr const char* kBadTemperature = "Invalid temperature value";

// Numbers are zero-based: 0 up to kItems - 1 pass, while kItems itself and negative numbers are
// refused.
bool ManageableNumber(int n) { return n >= 0 && n < ManageCharacterizationForm::kItems; }

}  // namespace

// The result of RunManageOperation is not needed here, because a refused operation has already
// shown its box. The form is hidden after success and refusal alike.
void TECalFrontEnd::ManageCharacterizations() {
  if (!IsModulePresent()) return;
  ECalFormPresenter* forms = Forms();
  if (!forms) {
    std::clog << "form not available: TECalExchange\n";
    return;
  }
  ManageCharacterizationForm form;
  if (!forms->RunManageCharacterizations(form)) return;
  RunManageOperation(form);
  forms->HideManageCharacterizations();
}

// Can run without a presenter: a null forms only drops the progress display. A false return means
// that Changed() was not called.
bool TECalFrontEnd::RunManageOperation(ManageCharacterizationForm& form) {
  if (!IsModulePresent()) return false;
  const int type = GetModuleType();
  ECalFormPresenter* forms = Forms();
  form.progressMaximum = ManageProgressMaximum(form.page, type);
  form.progressPosition = 0;
  if (forms) forms->ShowManageProgress(form);
  ModuleRecords at = Records();
  // Captures form and forms by reference, so the callback must not be kept beyond this call.
  // Delete and CorrectTemperature call it themselves after their steps.
  at.progress = [&] {
    ++form.progressPosition;
    if (forms) forms->ShowManageProgress(form);
  };
  // Returns false so that a refusal can be written as one return statement.
  const auto box = [this](const char* text) {
    if (HasMiscSetup()) MiscSetup().BeepWarning();
    ShowMessageBoxT(text, ManageCharacterizationForm::kCaption, MB_OK | MB_ICONWARNING);
    return false;
  };
  switch (form.page) {
    case ManagePage::Exchange: {
      const int x = form.exchangeFirst, y = form.exchangeSecond;
      if (!ManageableNumber(x) || !ManageableNumber(y)) return box(kReadError);
      if (x == y) return box(kSameCharacterization);
      // Both images must be in memory before either is written, since the first write replaces the
      // contents of y.
      CharacterizationImage first, second;
      if (!ReadCharacterizationImage(at, x, first) || !ReadCharacterizationImage(at, y, second)) return box(kReadError);
      // The test is crosswise like the writes: exchanging 1 and 3 tests the image of 1 against
      // place 3 and that of 3 against place 1.
      if (!CharacterizationImageFits(type, y, first) || !CharacterizationImageFits(type, x, second)) return box(kNoFit);
      if (!WriteCharacterizationImage(at, y, first) || !WriteCharacterizationImage(at, x, second)) return box(kReadError);
      break;
    }
    case ManagePage::Copy: {
      const int x = form.copyFrom, y = form.copyTo;
      if (!ManageableNumber(x) || !ManageableNumber(y)) return box(kReadError);
      if (x == y) return box(kSameCharacterization);
      CharacterizationImage source;
      if (!ReadCharacterizationImage(at, x, source)) return box(kReadError);
      if (!CharacterizationImageFits(type, y, source)) return box(kNoFit);
      if (!WriteCharacterizationImage(at, y, source)) return box(kReadError);
      break;
    }
    case ManagePage::Delete:
      // The range test stands first, so the || keeps a bad number from reaching the module.
      if (!ManageableNumber(form.deleted) || !ClearCharacterizationHeaderRecord(at, form.deleted)) return box(kReadError);
      at.progress();
      break;
    case ManagePage::CorrectTemperature: {
      const std::optional<double> t = ParseNewTemperature(form.temperature);
      if (!t) return box(kBadTemperature);
      CharacterizationHeader header;
      if (!ManageableNumber(form.corrected) || !LoadCharacterizationHeader(at, form.corrected, header)) return box(kReadError);
      at.progress();
      // The header was loaded whole and is written back whole, so its other fields keep the values
      // just read.
      header.temperature = *t;
      if (!WriteCharacterizationHeader(at, form.corrected, header)) return box(kReadError);
      at.progress();
      break;
    }
  }
  // Reached only through a break; each refusal has returned earlier.
  Changed();
  return true;
}

}  // namespace orbel
