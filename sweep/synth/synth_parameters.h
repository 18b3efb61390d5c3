#pragma once
// "Synthesizer Parameters...": the service dialog of the synthesizer model that the engine
// holds (the model owns its form), shown modally through the installed presenter. The Qt
// dialog in the program; without one (and offscreen unless a test queued its actions) the
// dialog answers Cancel at once and logs "<caption>: Cancel".
#include "foundation/alerts/modal_result.h"
#include "sweep/synth/synth_dialog.h"

namespace orbel {

class TScanner;

class SynthDialogPresenter {
public:
  virtual ~SynthDialogPresenter() = default;
  // Shows the dialog (already FormShow'n) until it closes; the answer it closed with.
  virtual ModalResult ShowModal(TSynthDialog& dialog) = 0;
};
SynthDialogPresenter& InstalledSynthDialogPresenter();
// The installer keeps ownership and installs nullptr before destroying its presenter.
void InstallSynthDialogPresenter(SynthDialogPresenter* presenter);
// The unattended answer: Cancel, written to stderr.
ModalResult AnswerSynthDialogUnattended(const TSynthDialog& dialog);

// The engine's parts that the forms reach.
TSynthFormServices SynthFormServicesOf(TScanner& engine);

// Shows the form of the engine's current model and rebuilds all sweeps when it ends with OK,
// or, once, when it ends otherwise after a live box changed the words. A dialog whose model
// the engine replaced meanwhile ends as Cancel and touches nothing.
ModalResult ShowSynthesizerParameters(TScanner& engine);

}  // namespace orbel
