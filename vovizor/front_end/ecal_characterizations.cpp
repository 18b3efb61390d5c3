// The user characterizations of the module front end: measuring one with the analyzer (the
// plan and orientation checks, the nested run of the keys) and storing it as User1..User3
// through the dialog, and erasing user characterizations.
#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

#include "foundation/alerts/message_boxes.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "platform/system_clock.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/front_end/user_characterization.h"
#include "vovizor/front_end/user_characterization_dialog.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"

namespace orbel {
namespace {

constexpr const char* kWriteError = "   VoviZor Write Error   ";
constexpr const char* kUnassignedSerial = "00000000";
// The data area is zeroed in this many equal pieces. With the header as step 0, one erase takes 17
// steps.
constexpr int kErasePieces = 16;

std::string TwoDigits(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", v);
  return text;
}

// Takes the time from the context's clock, or from the installed one when there is no context or
// it has no clock. Month, day and time fields are padded to two digits, so a month of 3 is stored
// as "03".
void StampNow(const AnalyzerContext* context, CharacterizationHeader& header) {
  const platform::LocalDateTime now =
      (context && context->clock ? *context->clock : platform::InstalledSystemClock()).Now();
  header.date = std::to_string(now.year) + "/" + TwoDigits(now.month) + "/" + TwoDigits(now.day);
  header.time = TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
}

// The module ports of analyzer ports 1 and 2 as a set.
bool PortsAre(const ModulePortTable& t, int a, int b) { return (t[0] == a && t[1] == b) || (t[0] == b && t[1] == a); }

}  // namespace

namespace ecal_procedures {
ModulePortTable StoredOrientation(const ECalSettings& settings);
}  // namespace ecal_procedures

ECalFormPresenter* TECalFrontEnd::Forms() const { return modules_.Forms(); }

void TECalFrontEnd::ShowWriteError(const char* caption) {
  if (HasMiscSetup()) MiscSetup().BeepWarning();
  ShowMessageBoxT(kWriteError, caption, MB_OK | MB_ICONWARNING);
}

// ---- storing a measured characterization

bool TECalFrontEnd::WriteUserCharacterization(int n, const TStimulusRange& range, int mask) {
  // With number 0 or no module there is nothing to store. That counts as success, so a measurement
  // that went well is not reported as failed.
  if (n < 1 || !IsModulePresent()) return true;
  const int type = GetModuleType();
  UserCharacterizationDialog dialog(ModulePortCount(type), n, [this](int k, CharacterizationHeader& header) {
    return LoadCharacterizationHeader(Records(), k, header);
  });
  double temperature = 0;
  // Read before the dialog opens, since the value goes into the new header; when the read fails,
  // the user is not asked for anything.
  if (!modules_.ReadTemperature(selected_, temperature)) {
    ShowWriteError(UserCharacterizationDialog::kCaption);
    return false;
  }
  ECalFormPresenter* forms = Forms();
  if (!forms) std::clog << "form not available: TUserCharactInfo\n";
  // A missing presenter and a cancelled dialog both end here with success and nothing written.
  // Past this block forms is not null.
  if (!forms || !forms->RunUserCharacterization(dialog)) {
    // Cancelled with User1 proposed on a module without a serial number: its editor follows.
    if (n == 1 && modules_.GetSerialNumber(selected_) == kUnassignedSerial) modules_.EditSerialNumber(selected_);
    return true;
  }
  // The user may have picked another number in the dialog, so the stored header, the comparison
  // and the write below must all use this one.
  n = dialog.Number();
  forms->ShowUserCharacterizationProgress(dialog);
  const ModuleRecords reader = Records();
  CharacterizationHeader plan, stored;
  const bool planUsable = CharacterizationPlanOf(range, UserMaxPoints(type), plan);
  // False also when the destination has no readable header, so pair blocks alone cannot be written
  // to an empty place.
  const bool samePlan = LoadCharacterizationHeader(reader, n, stored) && SameCharacterizationPlan(stored, plan);
  bool ok = planUsable;
  CharacterizationHeader header = stored;
  // Port bits in the mask bring a new header with the measured plan, the present time, the
  // dialog's texts and the temperature. Without them the stored header is kept as it was read.
  if (mask & kPortBits) {
    header = plan;
    StampNow(context_, header);
    dialog.FillHeader(header);
    header.temperature = temperature;
  } else {
    // Pair blocks alone go under the stored header, which must describe this sweep.
    ok = ok && samePlan;
  }
  if (ok) {
    dialog.StartProgress(UserCharacterizationProgressMaximum(type, mask));
    forms->ShowUserCharacterizationProgress(dialog);
    // Unlike the reader above, this one carries a progress callback. It refers to the local
    // dialog, so it must not be kept beyond this call.
    const ModuleRecords writer{modules_, selected_, nullptr, [&] {
                                 dialog.StepProgress();
                                 forms->ShowUserCharacterizationProgress(dialog);
                               }};
    ok = WriteCharacterizationData(writer, n, header, mask, store_, !samePlan);
  }
  if (!ok) ShowWriteError(UserCharacterizationDialog::kCaption);
  forms->HideUserCharacterization();
  return ok;
}

// ---- measuring one

bool TECalFrontEnd::IsCharacterizationFrequencyCompatible(const TStimulusRange& range) {
  CharacterizationHeader stored, plan;
  // Without a readable stored header there is nothing to conflict with, so any sweep counts as
  // compatible.
  if (!LoadCharacterizationHeader(Records(), settings_.CharacterizationNum, stored)) return true;
  return CharacterizationPlanOf(range, FactoryMaxPoints(GetModuleType()), plan) &&
         SameCharacterizationPlan(stored, plan);
}

// Asks only when the plans differ. The second button is the default, so pressing Enter answers No
// and the stored data stay as they are.
bool TECalFrontEnd::AskPartialCharacterization(const TStimulusRange& range) {
  if (IsCharacterizationFrequencyCompatible(range)) return true;
  return ShowMessageBoxT("Partial Characterization frequency conflicts with previous one. Proceed anyway?",
                         "Partial Characterization", MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING) == IDYES;
}

bool TECalFrontEnd::CheckCharacterizationOrientation(int mask, const ModulePortTable& t) const {
  // An in-line module takes masks 1 and 19 only, another two-port module also 2 and 16. A
  // four-port module passes this test and is judged by the switch alone.
  if (IsInLineModule() ? mask != 1 && mask != 19 : GetModulePortCount() == 2 && mask != 1 && mask != 2 && mask != 16 && mask != 19)
    return false;
  switch (mask) {
    case 1: case 2: case 4: case 8: {
      const int port = PortOfMask(mask);
      // True when exactly one analyzer port is on the wanted module port. For port 2 the table {2,
      // 0} passes, while {2, 2} and {0, 1} do not.
      return (t[0] == port) != (t[1] == port);
    }
    // Each pair comes as its own bit alone or with the bits of its two ports: 19 is 16 + 2 + 1.
    // The two analyzer ports may be connected either way round.
    case 16: case 19: return PortsAre(t, 0, 1);
    case 32: case 37: return PortsAre(t, 0, 2);
    case 64: case 73: return PortsAre(t, 0, 3);
    case 128: case 134: return PortsAre(t, 1, 2);
    case 256: case 266: return PortsAre(t, 1, 3);
    case 512: case 524: return PortsAre(t, 2, 3);
    default: return false;
  }
}

// False has two meanings, which the declined flag tells apart: set, the user answered No and no
// error is recorded; clear, the sweep does not suit and the last error is set.
bool TECalFrontEnd::CheckCharacterizationPlan(TChannel& channel, int mask, bool& declined) {
  declined = false;
  const int type = GetModuleType();
  const TStimulusRange& range = channel.ScanRange->Plan();
  const int limit = settings_.CharacterizationNum == 0 ? FactoryMaxPoints(type) : UserMaxPoints(type);
  CharacterizationHeader plan, stored;
  bool usable = CharacterizationPlanOf(range, limit, plan);
  // Pair blocks alone are sized by the stored header: it must read and describe this sweep.
  if (usable && !(mask & kPortBits))
    usable = LoadCharacterizationHeader(Records(), settings_.CharacterizationNum, stored) &&
             SameCharacterizationPlan(stored, plan);
  if (!usable) {
    SetLastError(AcmFrequencySettingsError.number, AcmFrequencySettingsError.text);
    return false;
  }
  // The question is for a partial set of blocks with port bits. A complete set replaces
  // everything, and pair blocks alone have already been compared with the stored plan.
  if (IsCompleteCharacterizationMask(type, mask) || !(mask & kPortBits)) return true;
  declined = !AskPartialCharacterization(range);
  return !declined;
}

bool TECalFrontEnd::StartCharacterization(int mask, int) {
  const bool ok = WaitProcedure(StartUserCharacterization(mask));
  // A question answered No ends the run without an error: nothing failed.
  return ok || LastError().number == 0;
}

bool TECalFrontEnd::StartUserCharacterization(int mask, ProcedureCaller caller) {
  return StartProcedure(caller, [this, mask] { return UserCharacterizationTask(mask); });
}

ProcedureTask<bool> TECalFrontEnd::UserCharacterizationTask(int mask) {
  if (!CheckReadyAndPresent()) co_return false;
  TChannel* channel = ActiveChannel();
  if (!channel) co_return Unavailable();
  bool declined = false;
  // Done before the lock and the engine update begin, so a refusal or a No leaves nothing to undo.
  if (!CheckCharacterizationPlan(*channel, mask, declined)) co_return false;
  BeginProcedureLock(TranslateText("VoviZor Module Characterization"), "");
  TScanner& engine = *context_->engine->Engine();
  engine.BeginUpdate();
  // Each co_return below relies on this guard to end the engine update and then release the lock,
  // in the reverse order of their start.
  ProcedureGuard guard([&] {
    engine.EndUpdate();
    EndProcedureLock();
  });
  if (settings_.AutoOrientation) {
    if (!co_await SearchOrientation(*channel)) co_return false;
    if (!CheckCharacterizationOrientation(mask, found_)) {
      SetLastError(OrientationSearchFailed.number, OrientationSearchFailed.text);
      co_return false;
    }
  }
  // Read after any automatic search and checked in its own right, so the table handed to the
  // measurement has passed the check whether or not the search ran.
  const ModulePortTable table = ecal_procedures::StoredOrientation(settings_);
  if (!CheckCharacterizationOrientation(mask, table)) {
    SetLastError(OrientationSettingsWrong.number, OrientationSettingsWrong.text);
    co_return false;
  }
  bool ok = co_await MeasureCharacterization(setting_, *channel, table, mask, store_);
  // The dialog and the write follow only a successful measurement, because they store what it left
  // in store_.
  ok = ok && WriteUserCharacterization(settings_.CharacterizationNum, channel->ScanRange->Plan(), mask);
  if (!ok) SetLastError(AcmCharacterizationError.number, AcmCharacterizationError.text);
  co_return ok;
}

bool TECalFrontEnd::CharacterizeModule() {
  // An absent module also goes this way, so that the check at the start of the task deals with it
  // before anything is measured.
  if (GetModulePortCount() == 2 || !IsModulePresent()) return StartCharacterization(19, 3);
  // On a four-port module the connected pair decides the mask, so the orientation has to be found
  // before the table is read.
  if (settings_.AutoOrientation && !RunAutoOrientation()) return false;
  const ModulePortTable t{settings_.Orientation[0], settings_.Orientation[1]};
  static constexpr std::pair<int, int> kPairs[] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  // Parallel to kPairs, entry by entry. Analyzer ports on module ports 3 and 1 match {1, 3} at
  // index 4 and give 266, which is 256 + 8 + 2.
  static constexpr int kMasks[] = {19, 37, 73, 134, 266, 524};
  for (int k = 0; k < 6; ++k)
    if (PortsAre(t, kPairs[k].first, kPairs[k].second)) return StartCharacterization(kMasks[k], 3);
  // Reached when the table names no pair, for example the same module port twice.
  SetLastError(OrientationSettingsWrong.number, std::string("Orientation Settings Error for Analyzer Port(s): 1, 2"));
  return false;
}

// ---- erasing

bool TECalFrontEnd::EraseCharacterization() {
  if (!CheckReadyAndPresent()) return false;
  const int n = settings_.CharacterizationNum;
  // The factory characterization is not erased; the call succeeds without a question. Answering No
  // below counts as success as well.
  if (n == 0) return true;
  if (!AskWarningYesNo("Are you sure you want to erase the characterization data: " + CharacterizationCaption(n) + "?"))
    return true;
  return WaitProcedure(StartProcedure({}, [this, n] { return EraseTask({n}); }));
}

bool TECalFrontEnd::EraseAllUserCharacterizations() {
  if (!CheckReadyAndPresent()) return false;
  if (!AskWarningYesNo("Are you sure you want to erase all user characterization data?")) return true;
  return WaitProcedure(StartProcedure({}, [this] { return EraseTask({1, 2, 3}); }));
}

// Runs the same steps as EraseTask but straight through, without a pass of the event loop between
// writes. A number outside 1 to 3 gives address 0, writes nothing and ends in the error box.
bool TECalFrontEnd::EraseCharacterizationNumber(int n) {
  const EraseRun run = BeginErase(n);
  bool ok = run.address != 0;
  for (int step = 0; ok && step <= run.pieces; ++step) ok = EraseStep(run, step);
  return EndErase(ok);
}

// The list is taken by value because the task is suspended between steps and its caller's
// temporary would be gone by then.
ProcedureTask<bool> TECalFrontEnd::EraseTask(std::vector<int> numbers) {
  for (int n : numbers) {
    const EraseRun run = BeginErase(n);
    bool ok = run.address != 0;
    for (int step = 0; ok && step <= run.pieces; ++step) {
      // One pass of the loop before each write: the progress form paints while the module works.
      bool passed = false;
      // The first call finds passed false, sets it and returns true, so the wait goes on; the
      // second returns false and ends it.
      WaitWhile pass{[&passed] { return !std::exchange(passed, true); }};
      co_await pass;
      ok = EraseStep(run, step);
    }
    // The first failure ends the run: the numbers after it are left alone, those before it stay
    // erased.
    if (!EndErase(ok)) co_return false;
  }
  co_return true;
}

TECalFrontEnd::EraseRun TECalFrontEnd::BeginErase(int n) {
  EraseRun run{n, 0, 0, kErasePieces};
  // Only the user numbers get an address. It stays 0 for the factory data, and both callers take 0
  // as a failure.
  if (n >= 1 && n <= 3) run.address = CharacterizationArea(GetModuleType(), n, run.size);
  return run;
}

bool TECalFrontEnd::EraseStep(const EraseRun& run, int step) {
  // The header first: were a later piece to fail, the characterization reads as missing.
  bool ok = false;
  if (step == 0) {
    ok = ClearCharacterizationHeaderRecord(Records(), run.n);
  } else {
    const std::uint32_t piece = run.size / static_cast<std::uint32_t>(run.pieces);
    const std::vector<std::uint8_t> zeros(piece, 0);
    // Step 1 starts at the area's beginning. With an area of 65536 bytes a piece is 4096, and step
    // 16 starts 61440 bytes in.
    std::uint32_t address = run.address + piece * static_cast<std::uint32_t>(step - 1);
    ok = modules_.WriteMemory(selected_, address, zeros.data(), piece);
  }
  // Progress moves only after a write has succeeded, from step 0 for the header up to the number
  // of pieces.
  if (ok)
    if (ECalFormPresenter* forms = Forms()) forms->ShowEraseProgress({CharacterizationCaption(run.n), run.pieces, step});
  return ok;
}

bool TECalFrontEnd::EndErase(bool ok) {
  // Called after success and failure alike; the progress form is hidden first, so it is not left
  // standing behind the error box.
  if (ECalFormPresenter* forms = Forms()) forms->HideEraseProgress();
  if (!ok) {
    ShowWriteError(UserCharacterizationDialog::kCaption);
    SetLastError(ExecutionErrorCapitalised.number, ExecutionErrorCapitalised.text);
  }
  return ok;
}

}  // namespace orbel
