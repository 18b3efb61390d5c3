/*
 * Runs the synthesizer parameter dialog for the engine's current model, from building the form to
 * rebuilding the sweeps. The dialog is shown through whichever presenter sits in one process-wide
 * slot, with a built-in one that cancels when the slot is empty.
 */
#include "sweep/synth/synth_parameters.h"

#include "model/channel/channel_accessors.h"
#include "sweep/scanner/scanner.h"

#include <cstdio>

namespace orbel {

namespace {

class UnattendedSynthDialog final : public SynthDialogPresenter {
public:
  ModalResult ShowModal(TSynthDialog& dialog) override { return AnswerSynthDialogUnattended(dialog); }
};

SynthDialogPresenter*& SynthPresenterSlot() {
  // A function-local static is initialized on first use, so a presenter can be installed even
  // during static start-up.
  static SynthDialogPresenter* presenter = nullptr;
  return presenter;
}

}  // namespace

SynthDialogPresenter& InstalledSynthDialogPresenter() {
  static UnattendedSynthDialog unattended;
  SynthDialogPresenter* p = SynthPresenterSlot();
  return p ? *p : unattended;
}

void InstallSynthDialogPresenter(SynthDialogPresenter* presenter) { SynthPresenterSlot() = presenter; }

ModalResult AnswerSynthDialogUnattended(const TSynthDialog& dialog) {
  std::fprintf(stderr, "%s: Cancel\n", dialog.Caption().c_str());
  return ModalResult::Cancel;
}

TSynthFormServices SynthFormServicesOf(TScanner& engine) {
  TSynthFormServices services;
  // The callbacks keep a reference to the engine, which must therefore outlive the form that holds
  // them.
  services.WritePowerTable = [&engine](const std::string& file, int kind) {
    return engine.WritePowerTableFromFile(file, kind);
  };
  services.WriteRfAlc = [&engine](const std::string& file) { return engine.WriteRfAlcFromFile(file); };
  return services;
}

ModalResult ShowSynthesizerParameters(TScanner& engine) {
  if (!engine.Model()) return ModalResult::Cancel;
  // Remembered before the dialog opens, so that a replaced model shows up as a changed number even
  // if the new object landed at the old address.
  const std::uint64_t generation = engine.ModelGeneration();
  TSynthDialog dialog(SynthFormOf(*engine.Model(), SynthFormServicesOf(engine)),
                      [&engine, generation] { return engine.ModelGeneration() == generation; });
  dialog.FormShow();
  const ModalResult result = dialog.Finish(InstalledSynthDialogPresenter().ShowModal(dialog));
  // Tested before the changes are looked at, because a dialog whose model was replaced must not
  // trigger a rebuild.
  if (!dialog.ModelAlive()) return ModalResult::Cancel;
  // After Cancel the live boxes stay as ticked: the ranges all take them, not only those
  // rebuilt later.
  if (result == ModalResult::Ok || dialog.LiveChanged()) RebuildAllSweeps();
  return result;
}

}  // namespace orbel
