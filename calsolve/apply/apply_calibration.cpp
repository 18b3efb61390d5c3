/*
 * Turns the standards measured on a channel into correction tables and installs them on its scan
 * range. ApplyCalibration checks the port list, lets a CalibrationRun solve the chosen method
 * inside one plan update, and reports the result as an exception, a message box or a returned
 * warning. Within a run, a solver that refuses appends a line to the shared message and its method
 * returns a box caption; otherwise tables are labelled, installed, and the measurements used are
 * cleared, in that order. SolveOnePortCalibration uses the same solver but installs and clears
 * nothing.
 */
#include "calsolve/apply/apply_calibration.h"

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/calibration_messages.h"
#include "calsolve/apply/calibration_tables.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orbel {

namespace {

// Ports that a method over three or four ports names.
int MultiPortCount(CalMethod method) {
  switch (method) {
    case CalMethod::ThreePort:
    case CalMethod::ThreePortTrl:
    case CalMethod::ThreePortThruAddition:
      return 3;
    case CalMethod::FourPort:
    case CalMethod::FourPortTrl:
    case CalMethod::FourPortThruAddition:
      return 4;
    default:
      return 0;
  }
}

// Zero means that the method has no port requirement known here, and CheckPortList then accepts
// any list.
int PortsNeeded(CalMethod method) {
  switch (method) {
    case CalMethod::ResponseOpen:
    case CalMethod::ResponseShort:
    case CalMethod::OnePort:
      return 1;
    case CalMethod::ResponseThru:
    case CalMethod::OnePath:
    case CalMethod::TwoPort:
    case CalMethod::Trl:
      return 2;
    default:
      return MultiPortCount(method);
  }
}

// This system's tables and standards hold two test ports: a list that cannot name the
// method's ports within 0..1 is refused before anything is made.
void CheckPortList(CalMethod method, const std::vector<int>& ports) {
  // Entries beyond the needed count are ignored. A three- or four-port method is refused even if
  // its entries are all within 0..1: {0, 1, 0} passes the loop and is stopped by the last line.
  const int needed = PortsNeeded(method);
  if (needed == 0) return;
  if (static_cast<int>(ports.size()) < needed) throw InvalidPortIndex();
  for (int i = 0; i < needed; ++i) CheckCalPort(ports[static_cast<std::size_t>(i)]);
  if (needed == 2) CheckCalPair(ports[0], ports[1]);
  if (needed > 2) throw InvalidPortIndex();
}

// Carries only the box caption; the text belonging to it has been collected in message_.
struct Failure {
  std::string caption;
};

// One call's work: the channel's range, store and kit, the message text that solvers append
// to, and the first point installed with non-finite terms.
class CalibrationRun {
public:
  // Entries not given become port 0, so {1} is held as {1, 0}; a one-port method reads only the
  // first. The frequencies are read through range_, which must therefore stay declared ahead of
  // frequencies_. The record, channel and kit are held by reference and must outlive the run.
  CalibrationRun(const CalibrationRecord& record, TChannel& channel, CalMethod method, const std::vector<int>& ports)
      : record_(record),
        range_(*channel.ScanRange),
        data_(GetTCalData(channel)),
        kit_(CurrentKitLibrary().SelectedKit()),
        method_(method),
        ports_{ports.size() > 0 ? ports[0] : 0, ports.size() > 1 ? ports[1] : 0},
        frequencies_(SweepFrequencies(range_)) {}

  // Empty on success; the caption of the failure box otherwise.
  std::optional<Failure> Run() {
    switch (method_) {
      case CalMethod::ResponseOpen:
      case CalMethod::ResponseShort:
        return ResponseReflection(ports_[0]);
      case CalMethod::ResponseThru:
        return ResponseThru(ports_[0], ports_[1]);
      case CalMethod::OnePort:
        return FullOnePort(ports_[0]);
      case CalMethod::OnePath:
        return EnhancedResponse(ports_[0], ports_[1]);
      case CalMethod::TwoPort:
        return FullTwoPort(ports_[0], ports_[1]);
      case CalMethod::Trl:
        return TwoPortTrl(ports_[0], ports_[1]);
      default:
        return std::nullopt;
    }
  }

  // The one-port terms of the port, nothing installed or cleared; nothing after a message line.
  std::optional<std::vector<OnePortErrorTerms>> OnePortTerms(int p) { return SolveOnePortCal(p); }

  const std::string& Message() const { return message_; }
  // The warning of a set installed with some non-finite points, or an empty text.
  std::string Warning() const {
    // Only the earliest affected frequency is named, whichever solve reported it.
    if (!firstNonFinite_) return {};
    return NonFiniteWarning(frequencies_[*firstNonFinite_]);
  }

private:
  std::size_t Points() const { return frequencies_.size(); }

  // A degenerate set appends its line and fails; a partly non-finite one is noted.
  template <class Terms>
  bool Accept(const SolvedTerms<Terms>& solved, const std::string& degenerateLine) {
    // Only a degenerate outcome is refused here. A solver that can also report too few standards
    // or lines must have that outcome tested by the caller first, or it would pass as accepted.
    if (solved.outcome == SolveOutcome::Degenerate) {
      message_ += degenerateLine;
      return false;
    }
    NoteNonFinite(solved);
    return true;
  }
  // Keeps the lowest index over all solves of the run: after 12 and then 7 it holds 7, and a later
  // 30 changes nothing.
  template <class Terms>
  void NoteNonFinite(const SolvedTerms<Terms>& solved) {
    if (solved.firstNonFinitePoint)
      firstNonFinite_ = std::min(firstNonFinite_.value_or(*solved.firstNonFinitePoint), *solved.firstNonFinitePoint);
  }
  // The record's labelling callback is optional. It has to run before Install, which moves the
  // table away.
  void Label(TCorrRange& t, const std::string& calTypeEx, int port) const {
    if (record_.LabelTable) record_.LabelTable(t, calTypeEx, port);
  }
  void Install(int r, int s, std::unique_ptr<TCorrRange> t) { range_.Corrections().SetCorrection(r, s, std::move(t)); }

  // A table made on the sweep holds one point per sweep frequency.
  void RequireTablePoints(const TCorrRange& t) const {
    // The solvers store by sweep index, so a table of another size is refused before the first
    // point is written.
    if (t.Points.size() != Points()) throw ExecutionError();
  }
  void RequireNoFrequencyOffset() const {
    if (range_.Raw().FomState) throw ExecutionError();
  }
  // Isolation of (r, s) of another length than the sweep: refused before anything is made.
  void RequireIsolationLength(int r, int s) const {
    // IsolationAt indexes the stored vector without a check of its own, so this must have run for
    // the same pair before a thru is reduced.
    if (data_.HasIsolationData(r, s) && data_.Vectors().Get(PairKey(CalVector::Isolation, r, s)).size() != Points())
      throw ExecutionError();
  }
  // Without isolation data the value is zero, so callers need no separate path for it.
  Complex IsolationAt(int r, int s, std::size_t i) const {
    if (!data_.HasIsolationData(r, s)) return {};
    return data_.Vectors().Get(PairKey(CalVector::Isolation, r, s))[i];
  }

  // The one-port terms of the port from its short, open and load, or nothing after a line.
  std::optional<std::vector<OnePortErrorTerms>> SolveOnePortCal(int p) {
    RequireNoFrequencyOffset();
    // Module data goes through the least-squares solve over all subclasses read; otherwise the
    // short, open and load must all be present. Either way a refusal adds a line to the message
    // before nothing is returned.
    if (data_.IsModuleMeasured()) {
      SolvedTerms<OnePortErrorTerms> solved =
          SolveOnePortLeastSquares(ReadSubclassStandards(data_, kit_, p, frequencies_), Points());
      // Has to come before Accept, which would let this outcome through.
      if (solved.outcome == SolveOutcome::NotEnoughStandards) {
        // Ports are 0-based in the code and 1-based in messages, hence the added 1 here and in the
        // other lines.
        message_ += FormatPorts(
            TranslateText("Overdetermined SOL: Not Complete Set of the Standard Measurements at Port %d\n"), {p + 1});
        return std::nullopt;
      }
      if (!Accept(solved, DegenerateAtPortLine(p))) return std::nullopt;
      return std::move(solved.points);
    }
    if (!data_.IsShortMeasured(p) || !data_.IsOpenMeasured(p) || !data_.IsLoadMeasured(p)) {
      message_ += FormatPorts(TranslateText("SOL Cal: Not Complete Set of the Standard Measurements at Port %d\n"),
                              {p + 1});
      return std::nullopt;
    }
    SolvedTerms<OnePortErrorTerms> solved = SolveOnePortFromStore(data_, kit_, p, frequencies_);
    if (!Accept(solved, DegenerateAtPortLine(p))) return std::nullopt;
    return std::move(solved.points);
  }

  std::optional<Failure> ResponseReflection(int p) {
    // The load is optional for a response calibration. When it was measured, its reading and model
    // enter each point's terms; otherwise both are passed as zero.
    const bool withLoad = data_.IsLoadMeasured(p);
    const OnePortClass cls = method_ == CalMethod::ResponseShort ? OnePortClass::Short : OnePortClass::Open;
    const MeasuredStandard standard = ReadOnePortStandard(data_, kit_, p, cls, frequencies_);
    MeasuredStandard load;
    if (withLoad) load = ReadOnePortStandard(data_, kit_, p, OnePortClass::Load, frequencies_);
    SolvedTerms<OnePortErrorTerms> solved;
    solved.points.resize(Points());
    for (std::size_t i = 0; i < Points(); ++i) {
      const int k = static_cast<int>(i);
      // The stored readings are raw, so the standard's and the load's both pass through the system
      // correction of the same port and point before they are combined.
      const Complex m = range_.Raw().ApplySystemCorrection(p, p, k, standard.measured[i]);
      const Complex ml = withLoad ? range_.Raw().ApplySystemCorrection(p, p, k, load.measured[i]) : Complex{};
      solved.points[i] = ResponseReflectionTerms(m, standard.model[i], ml, withLoad ? load.model[i] : Complex{});
    }
    // The points were filled in this loop and not by a solver, so they are rated before Accept
    // looks at the outcome.
    RateFiniteness(solved);
    if (!Accept(solved, DegenerateAtPortLine(p)))
      return Failure{method_ == CalMethod::ResponseShort ? "Response Short Cal" : "Response Open Cal"};
    auto table = MakeReflectionTable(method_, ports_, range_.Plan(), solved.points);
    // Records in the table whether the load took part.
    table->Isol = withLoad;
    Label(*table, "", p);
    Install(p, p, std::move(table));
    // The measurements are dropped only after the table is installed, so a refused solve keeps
    // them for another attempt.
    if (method_ == CalMethod::ResponseShort)
      data_.ClearShortLoad(p);
    else
      data_.ClearResponseOpenData(p);
    return std::nullopt;
  }

  // Transmission terms of (r, s) from the thru, given how one point is reduced.
  template <class Reduce>
  SolvedTerms<TransmissionErrorTerms> ThruTerms(int r, int s, Reduce reduce) const {
    // r receives and s drives. Thru reading and isolation get the same system correction, so that
    // both are on one scale when reduce combines them with the thru's model.
    const std::vector<Complex> model = ReadThruTransmissionModel(data_, kit_, r, s, frequencies_);
    SolvedTerms<TransmissionErrorTerms> solved;
    solved.points.resize(Points());
    for (std::size_t i = 0; i < Points(); ++i) {
      const int k = static_cast<int>(i);
      const Complex tm = range_.Raw().ApplySystemCorrection(r, s, k, data_.GetMeasuredThruTransData(r, s, k));
      const Complex x = range_.Raw().ApplySystemCorrection(r, s, k, IsolationAt(r, s, i));
      solved.points[i] = reduce(i, tm, x, model[i]);
    }
    RateFiniteness(solved);
    return solved;
  }

  std::optional<Failure> ResponseThru(int r, int s) {
    RequireIsolationLength(r, s);
    const SolvedTerms<TransmissionErrorTerms> solved =
        ThruTerms(r, s, [](std::size_t, Complex tm, Complex x, Complex t) { return ResponseThruTerms(tm, x, t); });
    // Message lines name the driving port first, while tables are addressed by receiver first,
    // hence s, r here and r, s in Install.
    if (!Accept(solved, DegenerateBetweenPortsLine(s, r))) return Failure{"Response Thru Cal"};
    auto table = MakeTransmissionTable(CalMethod::ResponseThru, ports_, range_.Plan(), solved.points, data_.HasIsolationData(r, s));
    Label(*table, "", s);
    Install(r, s, std::move(table));
    data_.ClearResponseThruData(r, s);
    return std::nullopt;
  }

  std::optional<Failure> FullOnePort(int p) {
    // A refusal has already put its line into the message, so only the caption is added here.
    const auto terms = SolveOnePortCal(p);
    if (!terms) return Failure{"Full 1-Port Cal"};
    auto table = MakeReflectionTable(CalMethod::OnePort, ports_, range_.Plan(), *terms);
    Label(*table, "", p);
    Install(p, p, std::move(table));
    data_.ClearOnePortData(p);
    return std::nullopt;
  }

  std::optional<Failure> EnhancedResponse(int r, int s) {
    const Failure failure{"Enhanced Response Cal"};
    // The driving port's one-port terms come first, since each transmission point below is solved
    // with the terms of the same point.
    const auto source = SolveOnePortCal(s);
    if (!source) return failure;
    auto reflection = MakeReflectionTable(CalMethod::OnePath, ports_, range_.Plan(), *source);
    Label(*reflection, "", s);
    // The source port's table is installed at once; a later failure leaves it there.
    Install(s, s, std::move(reflection));
    RequireIsolationLength(r, s);
    const SolvedTerms<TransmissionErrorTerms> solved =
        ThruTerms(r, s, [&](std::size_t i, Complex tm, Complex x, Complex t) {
          const Complex mm = data_.GetMeasuredThruMatchData(r, s, static_cast<int>(i));
          return EnhancedResponseTerms(tm, mm, x, t, (*source)[i]);
        });
    if (!Accept(solved, DegenerateBetweenPortsLine(s, r))) return failure;
    auto table =
        MakeTransmissionTable(CalMethod::OnePath, ports_, range_.Plan(), solved.points, data_.HasIsolationData(r, s));
    Label(*table, "", s);
    Install(r, s, std::move(table));
    data_.ClearEnhancedResponseData(r, s);
    return std::nullopt;
  }

  // The four tables of a pair in the order they are installed: (a, a), (b, a), (a, b), (b, b).
  void InstallPairTables(int a, int b, std::array<std::unique_ptr<TCorrRange>, 4> t, const std::string& calTypeEx) {
    // The second index of a table is the driving port, and that port is its label. For a = 0 and b
    // = 1 the tables (0,0), (1,0), (0,1), (1,1) are labelled 0, 0, 1, 1. Only the two transmission
    // tables carry the method's extra name.
    Label(*t[0], "", a);
    Label(*t[1], calTypeEx, a);
    Label(*t[2], calTypeEx, b);
    Label(*t[3], "", b);
    Install(a, a, std::move(t[0]));
    Install(b, a, std::move(t[1]));
    Install(a, b, std::move(t[2]));
    Install(b, b, std::move(t[3]));
  }

  std::optional<Failure> FullTwoPort(int a, int b) {
    const Failure failure{"Full 2-Port Cal"};
    RequireNoFrequencyOffset();
    // Both directions of the thru are required, and this is tested ahead of the ports' standards,
    // so a missing thru is the refusal that gets reported first.
    if (!data_.IsThruMeasured(a, b) || !data_.IsThruMeasured(b, a)) {
      message_ += FormatPorts(TranslateText("Missed Thru Measurement between Ports %d and %d\n"), {a + 1, b + 1});
      return failure;
    }
    // True means that the tables are installed and the data cleared already. False means nothing
    // was changed, and the list solve below starts afresh.
    if (DefinedThruPairInPlace(a, b)) return std::nullopt;
    const std::vector<ThruStandardAt> standards = ReadThruStandards(data_, kit_, a, b, frequencies_);
    for (const ThruStandardAt& at : standards)
      if (at.unknown && at.reverseStandard != at.standard) {
        message_ +=
            FormatPorts(TranslateText("Differ Forward and Reverse Thru between Ports %d and %d\n"), {a + 1, b + 1});
        return failure;
      }
    const auto portA = SolveOnePortCal(a);
    if (!portA) return failure;
    const auto portB = SolveOnePortCal(b);
    if (!portB) return failure;
    const ThruMeasurement thru = ReadThruMeasurement(data_, a, b, Points());
    // Isolation counts only if both directions cover the whole sweep; one direction alone leaves
    // the tables marked as without it.
    const bool isolation = thru.isolationFromA.size() == Points() && thru.isolationFromB.size() == Points();
    auto tables = MakeEmptyPairTables(CalMethod::TwoPort, ports_, range_.Plan(), isolation);
    RequireTablePoints(*tables[0]);
    // The solver writes each point straight into the tables. They are still local at this stage,
    // so a refusal in Accept just discards them.
    const SoltPairResult pair =
        SolveSoltPairInto(record_.SecondTier, frequencies_, *portA, *portB, thru, standards,
                          [&](std::size_t i, const TwoPortErrorTerms& t) { SetPairPoint(tables, i, t); });
    if (!Accept(pair.terms, DegenerateBetweenPortsLine(a, b))) return failure;
    // The solve itself tells whether an unknown thru was used, and the extra name of the
    // transmission tables follows from that.
    InstallPairTables(a, b, std::move(tables), pair.unknownThru ? "SOLR" : "SOLT");
    data_.ClearTwoPortData(a, b);
    return std::nullopt;
  }

  // A port whose exact one-port solve can be read point by point without a refusal.
  bool CanSolveOnePortInPlace(int p) const {
    // A module measurement is excluded because it needs the least-squares solve over its
    // subclasses, not the exact one. HasOnePortValues then makes sure that the stored values fit
    // the sweep's length.
    return !data_.IsModuleMeasured() && data_.IsShortMeasured(p) && data_.IsOpenMeasured(p) && data_.IsLoadMeasured(p) &&
           HasOnePortValues(data_, p, Points());
  }

  // SOLT of a pair whose thru is defined at every point, solved point by point straight into
  // the tables: no list of the ports' terms, thru standards or thru values is made. True when
  // the pair is installed. Anything else (an unknown thru, a store it cannot read in place, a
  // refusal or a degenerate verdict met on the way) is left to the list solve, which ranks the
  // refusals of the ports and the thru as it always has.
  bool DefinedThruPairInPlace(int a, int b) {
    if (!CanSolveOnePortInPlace(a) || !CanSolveOnePortInPlace(b)) return false;
    std::array<std::unique_ptr<TCorrRange>, 4> tables;
    // Three separate ratings, so that a port whose own terms are degenerate is noticed even if the
    // pair's rating alone would not show it.
    FinitenessRating ratingA, ratingB, ratingPair;
    try {
      // An unknown thru cannot be handled with the defined-thru point solve used below.
      if (HasUnknownThru(data_, kit_, a, b, Points())) return false;
      const ThruListsInPlace thru(data_, a, b, Points());
      if (!thru.Complete()) return false;
      // One memo of standard models is handed to both ports, and it must be declared ahead of them
      // because they are built on it.
      OnePortModelMemo models;
      const OnePortListsInPlace portA(data_, kit_, a, models), portB(data_, kit_, b, models);
      ThruModelsInPlace thruModels(data_, kit_, a, b);
      tables = MakeEmptyPairTables(CalMethod::TwoPort, ports_, range_.Plan(), thru.Isolation());
      RequireTablePoints(*tables[0]);
      for (std::size_t i = 0; i < Points(); ++i) {
        const int k = static_cast<int>(i);
        const double f = frequencies_[i];
        const OnePortErrorTerms ta = portA.SolveAt(i, f);
        const OnePortErrorTerms tb = portB.SolveAt(i, f);
        const TwoPortErrorTerms p =
            SolveDefinedThruPoint(thru.At(i), thruModels.At(f, k), ta, tb);
        ratingA.Note(i, ta);
        ratingB.Note(i, tb);
        ratingPair.Note(i, p);
        SetPairPoint(tables, i, p);
      }
    } catch (const std::exception&) {
      return false;  // nothing is changed yet: the list solve raises it in its place
    }
    SolvedTerms<OnePortErrorTerms> portA, portB;
    SolvedTerms<TwoPortErrorTerms> pair;
    ratingA.Into(portA);
    ratingB.Into(portB);
    ratingPair.Into(pair);
    // One outcome other than Solved is enough to give up; the half-made set is dropped and the
    // list solve words the refusal.
    for (SolveOutcome outcome : {portA.outcome, portB.outcome, pair.outcome})
      if (outcome != SolveOutcome::Solved) return false;
    // Noted only once the verdict is good, so an abandoned attempt leaves no trace in the run's
    // warning.
    NoteNonFinite(portA);
    NoteNonFinite(portB);
    NoteNonFinite(pair);
    InstallPairTables(a, b, std::move(tables), "SOLT");
    data_.ClearTwoPortData(a, b);
    return true;
  }

  std::optional<Failure> TwoPortTrl(int a, int b) {
    const Failure failure{"2-Port TRL"};
    // Multiline TRL makes its own checks, so the completeness test below applies only to the
    // single-line form.
    if (data_.Setup().MultilineTRL) return MultilineTrl(a, b, failure);
    // Thru and line are needed in both directions and the reflect at both ports: six measurements,
    // with one message for whichever is missing.
    if (!data_.IsTRLThruMeasured(a, b) || !data_.IsTRLThruMeasured(b, a) || !data_.IsTRLLineMeasured(a, b) ||
        !data_.IsTRLLineMeasured(b, a) || !data_.IsTRLReflMeasured(a) || !data_.IsTRLReflMeasured(b)) {
      message_ += FormatPorts(
          TranslateText("TRL Cal: not complete set of the standard measurements between ports %d and %d\n"),
          {a + 1, b + 1});
      return failure;
    }
    // Solved point by point straight into the tables: no list of standards or terms is kept.
    auto tables = MakeEmptyPairTables(CalMethod::TwoPort, ports_, range_.Plan(), false);
    RequireTablePoints(*tables[0]);
    FinitenessRating rating;
    const TrlListsInPlace lists(data_, kit_, a, b, Points());
    FillPairTables(tables, [&](std::size_t i) {
      const double f = frequencies_[i];
      // When the in-place lists are not complete, each point is read from the store on its own;
      // both ways feed the same point solve.
      const TwoPortErrorTerms p = SolveTrlPoint(lists.Complete() ? lists.At(i, f)
                                                                 : ReadTrlPoint(data_, kit_, a, b, f, static_cast<int>(i)));
      rating.Note(i, p);
      return p;
    });
    // Holds only the verdict and the first non-finite index from the rating, as Accept needs them;
    // the terms themselves are already in the tables.
    SolvedTerms<TwoPortErrorTerms> solved;
    rating.Into(solved);
    if (!Accept(solved, DegenerateBetweenPortsLine(a, b))) return failure;
    InstallPairTables(a, b, std::move(tables), "TRL/LRL");
    data_.ClearTrlData(a, b);
    return std::nullopt;
  }

  std::optional<Failure> MultilineTrl(int a, int b, const Failure& failure) {
    // Only the reflects are checked up front. Whether there are enough lines is known after the
    // solve. The first port without a reflect is the one named.
    for (int p : {a, b})
      if (!data_.IsTRLReflMeasured(p)) {
        message_ += FormatPorts(TranslateText("Multiline TRL: missed reflection measurement at the port %d\n"), {p + 1});
        return failure;
      }
    auto tables = MakeEmptyPairTables(CalMethod::TwoPort, ports_, range_.Plan(), false);
    RequireTablePoints(*tables[0]);
    // Both attempts write through this store by point index, so points left by an abandoned
    // in-place attempt are overwritten as the copying solve reaches them.
    const MultilineStore store = [&](std::size_t i, const TwoPortErrorTerms& t) { SetPairPoint(tables, i, t); };
    std::optional<SolvedTerms<TwoPortErrorTerms>> solved = MultilineInPlace(a, b, store);
    if (!solved) solved = SolveMultilineTrlInto(ReadMultilineTrl(data_, kit_, a, b, frequencies_), store);
    // Tested ahead of Accept, which refuses only a degenerate outcome and would let tables without
    // a solution be installed.
    if (solved->outcome == SolveOutcome::NotEnoughLines) {
      message_ += FormatPorts(
          TranslateText("Multiline TRL: not enough LINE measurements between ports %d and %d\n"), {a + 1, b + 1});
      return failure;
    }
    if (!Accept(*solved, DegenerateBetweenPortsLine(a, b))) return failure;
    InstallPairTables(a, b, std::move(tables), "TRL/LRL");
    data_.ClearTrlData(a, b);
    return std::nullopt;
  }

  using MultilineStore = std::function<void(std::size_t, const TwoPortErrorTerms&)>;
  // Multiline TRL on the standards read in place, or nothing where that meets a refusal or
  // too few lines: the copying read and its solve then raise the refusals in their own order
  // (the reflect model's before the lines' count).
  std::optional<SolvedTerms<TwoPortErrorTerms>> MultilineInPlace(int a, int b, const MultilineStore& store) const {
    // Exceptions are swallowed on purpose of the fallback: returning nothing makes the caller run
    // the copying read, which raises the error itself.
    try {
      const std::optional<MultilineTrlLists> lists = ReadMultilineTrlLists(data_, kit_, a, b, frequencies_);
      if (!lists) return std::nullopt;
      SolvedTerms<TwoPortErrorTerms> solved = SolveMultilineTrlInto(*lists, store);
      if (solved.outcome == SolveOutcome::NotEnoughLines) return std::nullopt;
      return solved;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  const CalibrationRecord& record_;
  TScanRange& range_;
  TCalData& data_;
  const TCalKit& kit_;
  CalMethod method_;
  // 0-based, with a meaning set by the method: receiver then driving port for the thru response
  // and the one-path method, the two equal ports a and b for the two-port methods.
  int ports_[2];
  std::vector<double> frequencies_;
  // Collects the refusal lines, each ending in a line break; the non-interactive path joins them
  // through OneLineMessage.
  std::string message_;
  // Sweep index of the earliest non-finite point, empty while none was found.
  std::optional<std::size_t> firstNonFinite_;
};

void ShowWarning(const std::string& text, const std::string& caption) {
  ShowMessageBoxT(text, caption, MB_OK | MB_ICONWARNING);
}

}  // namespace

// Non-interactive calls raise an exception for a refusal; interactive ones show a box and return
// an empty text, the same as for a clean success. The non-finite warning is returned in both
// modes, since the tables are installed despite it.
std::string ApplyCalibration(const CalibrationRecord& record, TChannel& channel, CalMethod method,
                             const std::vector<int>& ports, bool interactive) {
  TScanRange& range = *channel.ScanRange;
  range.Plan().BeginUpdate();
  std::optional<Failure> failure;
  std::string message, warning;
  try {
    // Checked before the run is made, because the run fills in missing ports with 0 and would hide
    // a short list.
    CheckPortList(method, ports);
    CalibrationRun run(record, channel, method, ports);
    failure = run.Run();
    message = run.Message();
    // Read only after success, as a failed run has no complete set for the warning to describe.
    if (!failure) warning = run.Warning();
  } catch (const std::exception& e) {
    // The update is closed before the error is rethrown or shown, so the plan is not held in an
    // update while a box is open. Each way out of this function closes it exactly once.
    range.Plan().EndUpdate();
    if (!interactive) throw;
    ShowWarning(e.what(), "Error");
    return {};
  } catch (...) {
    // Catches what does not derive from std::exception; it carries no text that could be shown, so
    // the box has only its caption.
    range.Plan().EndUpdate();
    if (!interactive) throw;
    ShowWarning("", "Error");
    return {};
  }
  range.Plan().EndUpdate();
  if (failure) {
    if (!interactive) throw CalibrationExecutionError(OneLineMessage(message));
    ShowWarning(message, failure->caption);
    return {};
  }
  if (interactive && !warning.empty()) ShowWarning(warning, "Calibration");
  return warning;
}

// Returns an empty text on success and the refusal's lines otherwise; terms is assigned only on
// success. A bad port or a solver's exception passes through to the caller. No plan update is
// opened because no table is installed, and a non-finite point is not reported here.
std::string SolveOnePortCalibration(const CalibrationRecord& record, TChannel& channel, int port,
                                    std::vector<OnePortErrorTerms>& terms) {
  CheckPortList(CalMethod::OnePort, {port});
  CalibrationRun run(record, channel, CalMethod::OnePort, {port});
  auto solved = run.OnePortTerms(port);
  if (!solved) return OneLineMessage(run.Message());
  terms = std::move(*solved);
  return {};
}

}  // namespace orbel
