/*
 * Solves the network between a calibrated port and the standards measured behind it as a one-port
 * error box and writes it as a two-port file. The installed port terms and the sweep are read
 * first, the sweep is mapped to IF frequencies, and the standards are evaluated there while the
 * readings are corrected by the port terms. The box's tracking term is then split by a square root
 * into two equal transmissions. Installing the file as de-embedding is optional, and the standards
 * are cleared last, so a thrown error leaves them in place.
 */
#include "calsolve/mixer/mixer_vector_char.h"

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/calibration_messages.h"
#include "calsolve/apply/calibration_tables.h"
#include "calsolve/solvers/one_port_solve.h"
#include "foundation/files/atomic_file.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/root_choice.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/stages/correction_tables.h"
#include "model/scan_range.h"
#include "trace/export/touchstone_write.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orbel {

namespace {

constexpr const char* kExtension = ".s2p";

// The magnitude keeps the result non-negative whichever side the LO lies on: rf 1 GHz and lo 3 GHz
// give 4 GHz for the sum and 2 GHz for either difference. A rule outside the three gives 0.
double IfFrequency(int rule, double rf, double lo) {
  switch (rule) {
    case kIfRfPlusLo: return std::fabs(rf + lo);
    case kIfRfMinusLo: return std::fabs(rf - lo);
    case kIfLoMinusRf: return std::fabs(lo - rf);
    default: return 0;
  }
}

// The installed one-port terms of the port on the present sweep, refused unless a full
// one-port (or multi-port) calibration lies on every sweep point.
std::vector<OnePortErrorTerms> InstalledPortTerms(TScanRange& range, int port) {
  const TCorrRange* own = range.Corrections().GetCorrRange(port, port);
  if (!own) throw CalibrationMissed();
  switch (own->Type) {
    case 3: case 4: case 5: case 7: case 8: break;
    default: throw InvalidCalibrationType();
  }
  // The terms are later indexed by sweep point, so they must lie on the sweep itself: a nonzero
  // state is refused, and the point count is compared as well below.
  if (range.Corrections().GetCorrectionState(port, port) != 0) throw CalibrationInterpolated();
  const TCorrRange* onSweep = range.Corrections().GetInterpolatedCorrection(port, port);
  if (!onSweep || onSweep->Points.size() != static_cast<std::size_t>(range.Plan().Count()))
    throw CalibrationInterpolated();
  return ReflectionTermsOf(*onSweep);
}

std::string IncompleteMessage(const char* format, int port) {
  return FormatPorts(TranslateText(format), {port + 1});
}

// The module path hands the installed terms to the least-squares solver, while the Short, Open and
// Load path applies them to the readings here and then solves exactly from three standards.
SolvedTerms<OnePortErrorTerms> SolveErrorBox(const TCalData& data, const TCalKit& kit, int port,
                                             const std::vector<double>& ifFrequencies,
                                             const std::vector<OnePortErrorTerms>& installed) {
  const std::size_t n = ifFrequencies.size();
  if (data.IsModuleMeasured()) {
    SolvedTerms<OnePortErrorTerms> box =
        SolveOnePortLeastSquares(ReadSubclassStandards(data, kit, port, ifFrequencies), n, &installed);
    if (box.outcome == SolveOutcome::NotEnoughStandards)
      throw ExecutionError(
          IncompleteMessage("Overdetermined SOL: Not Complete Set of the Standard Measurements at Port %d\n", port));
    return box;
  }
  if (!data.IsShortMeasured(port) || !data.IsOpenMeasured(port) || !data.IsLoadMeasured(port))
    throw ExecutionError(
        IncompleteMessage("SOL Cal: Not Complete Set of the Standard Measurements at Port %d\n", port));
  MeasuredStandard standards[3] = {ReadOnePortStandard(data, kit, port, OnePortClass::Short, ifFrequencies),
                                   ReadOnePortStandard(data, kit, port, OnePortClass::Open, ifFrequencies),
                                   ReadOnePortStandard(data, kit, port, OnePortClass::Load, ifFrequencies)};
  for (MeasuredStandard& s : standards) {
    // A standard measured on fewer points than the sweep would be read past its end in the loop.
    if (s.measured.size() < n) throw NoCalibrationMeasurementData();
    for (std::size_t i = 0; i < n; ++i) {
      const OnePortErrorTerms& t = installed[i];
      // Taking the port's own errors out of the reading leaves what lies behind the port, so the
      // solved box describes the mixer alone.
      s.measured[i] = BilinearCorrect(s.measured[i], t.ed, t.er, t.es);
    }
  }
  return SolveOnePortExact(standards[0], standards[1], standards[2], n);
}

// Copies the written file into the fixture folder, atomically; a file already there under
// another spelling stays as it is; any failure raises.
void CopyIntoFixtureFolder(const std::string& from, const std::string& to) {
  switch (CopyFileAtomic(from, to)) {
    case CopyFileResult::Copied:
    case CopyFileResult::SameFile:
      return;
    case CopyFileResult::CannotRead:
      throw CannotOpenFile();
    case CopyFileResult::CannotWrite:
      throw CannotCreateFile();
  }
}

}  // namespace

void CharacterizeVmcMixer(const CalibrationRecord&, TChannel& channel, const std::string& fileName) {
  TCalData& data = GetTCalData(channel);
  const int port = data.Setup().VMCPort;
  CheckCalPort(port);
  if (TDevice::Installed() && TDevice::Instance().HasCalKitRestore) throw ExecutionError();
  TScanRange& range = *channel.ScanRange;
  const std::vector<OnePortErrorTerms> installed = InstalledPortTerms(range, port);

  const std::vector<double> rf = SweepFrequencies(range);
  std::vector<double> ifFrequencies(rf.size());
  for (std::size_t i = 0; i < rf.size(); ++i)
    ifFrequencies[i] = IfFrequency(data.Setup().VMCIFFrequency, rf[i], data.Setup().VMCLOFrequency);

  TCalKitsDM& kits = CurrentKitLibrary();
  SolvedTerms<OnePortErrorTerms> box = SolveErrorBox(data, kits.SelectedKit(), port, ifFrequencies, installed);
  RateFiniteness(box);
  // The outcome is read only after the rating, and a degenerate box raises before any file is
  // written.
  if (box.outcome == SolveOutcome::Degenerate) throw CalibrationExecutionError(DegenerateAtPortLine(port));

  const std::size_t n = rf.size();
  std::vector<Complex> e00(n), e11(n), t(n);
  for (std::size_t i = 0; i < n; ++i) {
    e00[i] = box.points[i].ed;
    e11[i] = box.points[i].es;
    t[i] = box.points[i].er;
  }
  // The one-port solution gives only the product of both transmissions. For a reciprocal network
  // each is its square root, so a product of 0.25 gives 0.5 or -0.5, and the root choice along the
  // frequencies settles the sign.
  ComplexSqrtWithRootChoice(t, rf, false, 0, 0);
  WriteTouchstone2Port(fileName, kits.GetSystemZ0(port), rf, e00, t, t, e11);

  if (data.Setup().VMCSetupOption) {
    const std::string name = std::filesystem::path(fileName).filename().string();
    const std::string target = GetDataFilePath(DataFolder::Fixture, name, kExtension, true);
    // Copied before the range is touched, since a failed copy raises and must leave the
    // de-embedding as it was.
    CopyIntoFixtureFolder(fileName, target);
    range.SetDmbEnabledPort(port, true);
    range.SetDmbEnabledPort(1 - port, false);
    range.SetDmbEnabled(true);
    range.LoadDmbFile(port, name);
    range.SetSimulatorEnabled(true);
  }
  data.ClearOnePortData(port);
}

std::string VmcRemoteFilePath(const std::string& name) {
  const std::optional<std::string> path =
      ResolveOutsideFilePath(DataFolder::Fixture, name.empty() ? "vmctemp" : name, kExtension, true);
  if (!path) throw CannotCreateFile();
  return *path;
}

}  // namespace orbel
