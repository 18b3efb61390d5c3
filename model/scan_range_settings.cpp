// The scan range's keys, correction tables and point data in a channel's section of state
// and calibration files.
#include <filesystem>
#include <utility>

#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/text/text_format.h"
#include "model/scan_range.h"

namespace orbel {

namespace {

bool LoadsCorrection(int saveType) {
  return saveType == kSaveCalState || saveType == kSaveCalDataState || saveType == kSaveCalMemState;
}
bool HasPointData(int saveType) { return saveType == kSaveDataState || saveType == kSaveCalDataState; }

std::string Digits(int a) { return std::to_string(a + 1); }
std::string Digits(int a, int b) { return std::to_string(a + 1) + std::to_string(b + 1); }

std::string CorrSection(const std::string& s, const char* kind, const std::string& digits) {
  return s + "\\Correction\\" + kind + digits;
}

bool HasDataSection(const TFastIni& store, const std::string& section) { return store.SectionExists(section + "\\Data"); }

template <class Table>
std::unique_ptr<Table> LoadTableIf(bool present, const TFastIni& store, const std::string& section) {
  return present ? std::make_unique<Table>(store, section) : nullptr;
}

void AppendComplex(std::string& line, Complex z) {
  AppendSignedExpNumber(line, z.re);
  AppendSignedExpNumber(line, z.im);
}

bool AllZero(const std::vector<double>& v, size_t from) {
  for (size_t k = from; k < from + 4; ++k)
    if (v[k] != 0.0) return false;
  return true;
}
// A NaN differs from zero too.
bool NoneZero(const std::vector<double>& v, size_t from) {
  for (size_t k = from; k < from + 4; ++k)
    if (v[k] == 0.0) return false;
  return true;
}

// A state file whose network file is gone or damaged still loads, with that network off (the
// fresh range it is read into has none).
template <class Load>
void LoadNamedNetwork(Load&& load, const std::string& name) {
  try {
    load(name);
  } catch (const EAbort&) {
  }
}

const SettingsTable<SimulatorSettings>& SimulatorKeys() {
  using S = SimulatorSettings;
  static const SettingsTable<S> table = [] {
    auto t = SettingsTable<S>()
                 .Add("ZConvEnabled", &S::ZConvEnabled)
                 .Add("RenormalizationTheory", &S::RenormalizationTheory)
                 .Add("ExtSelectPort", &S::ExtSelectPort)
                 .Add("DmbEnabled", &S::DmbEnabled)
                 .Add("EmbEnabled", &S::EmbEnabled)
                 .Add("Simulator", &S::Simulator)
                 .Add("DmbS4pEnabled", &S::DmbS4pEnabled)
                 .Add("DifMatchEnabled", &S::DifMatchEnabled)
                 .Add("DifZConvEnabled", &S::DifZConvEnabled)
                 .Add("CmnZConvEnabled", &S::CmnZConvEnabled)
                 .Add("DmbTopology", &S::DmbTopology)
                 .Add("DmbPortsA", &S::DmbPortsA)
                 .Add("DmbPortsB", &S::DmbPortsB)
                 .Add("DmbPortsC", &S::DmbPortsC);
    for (size_t k = 0; k < 2; ++k) t.AddElement("DmbNtwkType", &S::DmbNtwkType, k);
    for (size_t k = 0; k < 2; ++k) t.AddElement("DmbNtwkFile", &S::DmbNtwkFile, k);
    t.Add("MatrixConvEnabled", &S::MatrixConvEnabled).Add("MatrixConvType", &S::MatrixConvType);
    for (size_t i = 0; i < 2; ++i) {
      const int at = static_cast<int>(i);
      t.AddAt(IndexedKey("ZConvValueRe", at), [i](auto& v) -> auto& { return v.ZConvValue[i].re; })
              .AddAt(IndexedKey("ZConvValueIm", at), [i](auto& v) -> auto& { return v.ZConvValue[i].im; })
              .AddElement("DmbEnabledPort", &S::DmbEnabledPort, i)
              .AddElement("DmbFile", &S::DmbFile, i)
              .AddElement("EmbEnabledPort", &S::EmbEnabledPort, i)
              .AddElement("EmbFile", &S::EmbFile, i);
    }
    for (size_t i = 0; i < 2; ++i)
      t.AddElement("DMCType", &S::DMCType, i)
              .AddElement("DMC_R", &S::DMC_R, i)
              .AddElement("DMC_L", &S::DMC_L, i)
              .AddElement("DMC_C", &S::DMC_C, i)
              .AddElement("DMC_G", &S::DMC_G, i)
              .AddElement("DifMatchFile", &S::DifMatchFile, i)
              .AddElement("DifConvZ", &S::DifConvZ, i)
              .AddElement("CmnConvZ", &S::CmnConvZ, i);
    t.Add("BalTopology", &S::BalTopology)
        .Add("SBalMap1", &S::SBalMap1)
        .Add("SBalMap2", &S::SBalMap2)
        .Add("BBalMap1", &S::BBalMap1)
        .Add("BBalMap2", &S::BBalMap2)
        .Add("SSBalMap1", &S::SSBalMap1)
        .Add("SSBalMap2", &S::SSBalMap2)
        .Add("SSBalMap3", &S::SSBalMap3)
        .Add("BalMap1", &S::BalMap1);
    return t;
  }();
  return table;
}

const SettingsTable<CorrectionSettings>& CorrectionKeys() {
  using S = CorrectionSettings;
  static const SettingsTable<S> table = [] {
    auto t = SettingsTable<S>()
                 .Add("CorrectionEnabled", &S::CorrectionEnabled)
                 .Add("PortExtensionsEnabled", &S::PortExtensionsEnabled);
    for (size_t i = 0; i < 2; ++i) {
      const int at = static_cast<int>(i);
      const auto loss = [i](auto member) { return [i, member](auto& v) -> auto& { return v.ExtLoss[i].*member; }; };
      t.AddElement("PowerCorrEnabled", &S::PowerCorrEnabled, i)
              .AddElement("RcvCorrEnabled", &S::RcvCorrEnabled, i)
              .AddElement("Extension", &S::Extension, i)
              .AddAt(IndexedKey("ExtLoss1Enabled", at), loss(&ExtLossSettings::loss1Enabled))
              .AddAt(IndexedKey("ExtLoss1", at), loss(&ExtLossSettings::loss1))
              .AddAt(IndexedKey("ExtFreq1", at), loss(&ExtLossSettings::freq1))
              .AddAt(IndexedKey("ExtLoss2Enabled", at), loss(&ExtLossSettings::loss2Enabled))
              .AddAt(IndexedKey("ExtLoss2", at), loss(&ExtLossSettings::loss2))
              .AddAt(IndexedKey("ExtFreq2", at), loss(&ExtLossSettings::freq2))
              .AddAt(IndexedKey("ExtLossAtDC", at), loss(&ExtLossSettings::lossAtDC));
    }
    return t;
  }();
  return table;
}

}  // namespace

bool TScanRange::IsCorrectionSectionValid(const TFastIni& store, const std::string& section) {
  return store.SectionExists(section) && HasDataSection(store, section) &&
         store.ValueExists(section, IndexedKey("CalPorts", 0));
}

// ---- saving

void TScanRange::Save(TFastIni& store, const std::string& s, int saveType) const {
  raw_.Save(store, s);
  SimulatorKeys().Save(store, s, fixture_);
  SaveCorrections(store, s);
  if (HasPointData(saveType)) SavePointData(store, s);
  // The section exists even when every value is its default (without a key line), so that a
  // load can tell a default range from a store that lost it.
  if (!store.SectionExists(s)) store.AddLine(s, "");
}

void TScanRange::SaveCorrections(TFastIni& store, const std::string& s) const {
  CorrectionKeys().Save(store, s, switches_);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      if (const auto* t = correction_.GetCorrRange(r, c)) t->Save(store, CorrSection(s, "", Digits(r, c)));
      if (const auto* t = correction_.GetReferenceCorrRange(r, c)) t->Save(store, CorrSection(s, "Reference", Digits(r, c)));
      if (const auto* t = correction_.GetFomCorrRange(r, c)) t->Save(store, CorrSection(s, "FOM", Digits(r, c)));
    }
    if (const auto* t = correction_.GetTestRcvCorrRange(r)) t->Save(store, CorrSection(s, "T", Digits(r)));
    if (const auto* t = correction_.GetRefRcvCorrRange(r)) t->Save(store, CorrSection(s, "R", Digits(r)));
    if (const auto* t = correction_.GetPowerCorrRange(r)) t->Save(store, CorrSection(s, "P", Digits(r)));
  }
}

void TScanRange::SavePointData(TFastIni& store, const std::string& s) const {
  bool sParams = false, waves = false;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      const int kinds = raw_.MeasurementRequest(r, c);
      sParams |= (kinds & kMeasSParameter) != 0;
      waves |= (kinds & kMeasWaves) != 0;
    }
  const std::string sData = s + "\\SData", rcvData = s + "\\RcvData";
  std::string line;  // one buffer for every line: the store keeps its own copy
  for (int i = 0; i < plan_.Count(); ++i) {
    const TScanPoint& p = *ScanPoint(i);
    if (sParams) {
      line.clear();
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) AppendComplex(line, p.Data[r][c]);
      store.AddLine(sData, line);
    }
    if (waves) {
      line.clear();
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
          AppendComplex(line, p.TestWave[r][c]);
          AppendComplex(line, p.RefWave[r][c]);
        }
      store.AddLine(rcvData, line);
    }
  }
}

// ---- loading

void TScanRange::Load(const TFastIni& store, const std::string& section, int saveType) {
  // A store without the section (a file that could not be decoded reads as an empty store)
  // holds nothing of this range; loading it would reset every setting.
  LoadKeeping(store, section, saveType);
}

std::unique_ptr<TScanRange> TScanRange::LoadKeeping(const TFastIni& store, const std::string& section, int saveType) {
  if (!store.SectionExists(section)) throw NoChannelSettingsInFile();
  // Read into a fresh range first: a load that raises part-way leaves this one as it was.
  auto fresh = std::make_unique<TScanRange>(LoadedLater{});
  fresh->LoadFresh(store, section, saveType);
  // Its points are built only when they are to replace this range's: a list at the same
  // stimuli would be dropped unseen (TakeLoadedState keeps this range's then), so it stays
  // unbuilt, its update bracket open, and hands nothing back either.
  const bool withData = HasPointData(saveType);
  if (withData || !fresh->plan_.PointListPending() || !fresh->raw_.WouldBuildPointsOf(raw_)) fresh->plan_.EndUpdate();
  TakeLoadedState(*fresh, LoadsCorrection(saveType), withData);
  return fresh;  // now holding what the load replaced
}

void TScanRange::PutBack(TScanRange& displaced, int saveType) {
  // The same exchange again: each part that changed hands changes back, the point lists
  // included (they differ now exactly when they were exchanged).
  TakeLoadedState(displaced, LoadsCorrection(saveType), HasPointData(saveType));
}

void TScanRange::LoadCorrections(const TFastIni& store, const std::string& section) {
  TScanRange fresh{LoadedLater{}};  // as above; its tables alone change hands, its points are never built
  fresh.plan_.BeginUpdate();
  fresh.LoadCorrectionSettings(store, section);
  fresh.plan_.EndUpdate();
  plan_.BeginUpdate();
  SwapCorrectionState(fresh);
  plan_.PointPowersChanged(true);
  plan_.Notify(kChangeSetting);
  plan_.EndUpdate();
}

// The stored values come whole from the key table; the setters then apply them in the order
// their checks need (a network before its switch, the switches after the tables).
void TScanRange::LoadFresh(const TFastIni& store, const std::string& s, int saveType) {
  plan_.BeginUpdate();
  raw_.Load(store, s);
  if (LoadsCorrection(saveType)) LoadCorrectionSettings(store, s);
  const SimulatorSettings v = SimulatorKeys().Load(store, s);
  SetExtSelectPort(v.ExtSelectPort);
  for (int i = 0; i < 2; ++i) {
    const std::string re = IndexedKey("ZConvValueRe", i), im = IndexedKey("ZConvValueIm", i);
    if (store.ValueExists(s, re) || store.ValueExists(s, im)) {
      SetZConvValueRe(i, v.ZConvValue[i].re);
      SetZConvValueIm(i, v.ZConvValue[i].im);
    } else {  // the older key of the real part alone
      SetZConvValueRe(i, store.ReadFloat(s, IndexedKey("ZConvValue", i), 50.0));
      SetZConvValueIm(i, 0.0);
    }
    // A network is loaded before its switch: the switch stays off without a network.
    LoadNamedNetwork([&](const std::string& name) { LoadDmbFile(i, name); }, v.DmbFile[i]);
    SetDmbEnabledPort(i, v.DmbEnabledPort[i]);
    LoadNamedNetwork([&](const std::string& name) { LoadEmbFile(i, name); }, v.EmbFile[i]);
    SetEmbEnabledPort(i, v.EmbEnabledPort[i]);
  }
  for (int i = 0; i < 2; ++i) {
    LoadNamedNetwork([&](const std::string& name) { LoadDifMatchFile(i, name); }, v.DifMatchFile[i]);
    SetDMCType(i, v.DMCType[i]);
    SetDmcR(i, v.DMC_R[i]);
    SetDmcL(i, v.DMC_L[i]);
    SetDmcC(i, v.DMC_C[i]);
    SetDmcG(i, v.DMC_G[i]);
    SetDifConvZ(i, v.DifConvZ[i]);
    SetCmnConvZ(i, v.CmnConvZ[i]);
  }
  SetZConvEnabled(v.ZConvEnabled);
  // Any code other than 0 reads as power waves.
  SetRenormalizationTheory(v.RenormalizationTheory != kRenormTravellingWaves ? kRenormPowerWaves : kRenormTravellingWaves);
  SetDmbEnabled(v.DmbEnabled);
  SetEmbEnabled(v.EmbEnabled);
  SetSimulatorEnabled(v.Simulator);
  SetDmbTopology(v.DmbTopology);
  SetDmbPortsA(v.DmbPortsA);
  SetDmbPortsB(v.DmbPortsB);
  SetDmbPortsC(v.DmbPortsC);
  for (int k = 0; k < 2; ++k) {
    fixture_.DmbNtwkFile[k] = v.DmbNtwkFile[k];
    LoadDmbNtwkFile(k, fixture_.DmbNtwkFile[k]);
  }
  for (int k = 0; k < 2; ++k) SetDmbNtwkType(k, v.DmbNtwkType[k]);
  SetDmbS4pEnabled(v.DmbS4pEnabled);
  SetMatrixConvEnabled(v.MatrixConvEnabled);
  SetMatrixConvType(v.MatrixConvType);
  SetDifMatchEnabled(v.DifMatchEnabled);
  SetDifZConvEnabled(v.DifZConvEnabled);
  SetCmnZConvEnabled(v.CmnZConvEnabled);
  if (HasPointData(saveType) && (store.SectionExists(s + "\\SData") || store.SectionExists(s + "\\RcvData"))) {
    plan_.ApplyPendingChanges();
    LoadPointData(store, s);
    const std::string file = store.FileName().filename().string();
    if (!store.FileName().empty() && file != "Autorecall.sta") raw_.SetTriggerMode(kTriggerHold);
  }
  fixture_.BalTopology = v.BalTopology;
  fixture_.SBalMap1 = v.SBalMap1;
  fixture_.SBalMap2 = v.SBalMap2;
  fixture_.BBalMap1 = v.BBalMap1;
  fixture_.BBalMap2 = v.BBalMap2;
  fixture_.SSBalMap1 = v.SSBalMap1;
  fixture_.SSBalMap2 = v.SSBalMap2;
  fixture_.SSBalMap3 = v.SSBalMap3;
  fixture_.BalMap1 = v.BalMap1;
  plan_.EndUpdate();
}

void TScanRange::LoadCorrectionSettings(const TFastIni& store, const std::string& s) {
  plan_.BeginUpdate();
  for (int i = 0; i < 2; ++i) {
    for (int k = 0; k < 2; ++k) {
      const std::string corr = CorrSection(s, "", Digits(i, k));
      const std::string fom = CorrSection(s, "FOM", Digits(i, k));
      const std::string ref = CorrSection(s, "Reference", Digits(i, k));
      correction_.SetCorrection(i, k, LoadTableIf<TCorrRange>(IsCorrectionSectionValid(store, corr), store, corr));
      correction_.SetFomCorrection(i, k, LoadTableIf<TFOMCorrRange>(IsCorrectionSectionValid(store, fom), store, fom));
      correction_.SetReferenceCorrection(i, k, LoadTableIf<TCorrRange>(IsCorrectionSectionValid(store, ref), store, ref));
    }
    const std::string t = CorrSection(s, "T", Digits(i));
    const std::string r = CorrSection(s, "R", Digits(i));
    const std::string p = CorrSection(s, "P", Digits(i));
    correction_.SetTestRcvCorrection(i, LoadTableIf<TRcvCorrRange>(HasDataSection(store, t), store, t));
    correction_.SetRefRcvCorrection(i, LoadTableIf<TRcvCorrRange>(HasDataSection(store, r), store, r));
    correction_.SetPowerCorrRange(i, LoadTableIf<TPowerCorrRange>(HasDataSection(store, p), store, p));
  }
  const CorrectionSettings v = CorrectionKeys().Load(store, s);
  const int selected = fixture_.ExtSelectPort;
  for (int j = 0; j < 2; ++j) {
    SetPowerCorrEnabled(j, v.PowerCorrEnabled[j]);
    SetRcvCorrEnabled(j, v.RcvCorrEnabled[j]);
    SetPortExtension(j, v.Extension[j]);
    fixture_.ExtSelectPort = j;
    const ExtLossSettings& l = v.ExtLoss[j];
    SetExtLoss1Enabled(l.loss1Enabled);
    SetExtLoss1(l.loss1);
    SetExtFreq1(l.freq1);
    SetExtLoss2Enabled(l.loss2Enabled);
    SetExtLoss2(l.loss2);
    SetExtFreq2(l.freq2);
    SetExtLossAtDC(l.lossAtDC);
  }
  fixture_.ExtSelectPort = selected;
  // The stored switches decide over what installing the tables switched on.
  SetCorrectionEnabled(v.CorrectionEnabled);
  SetPortExtensionsEnabled(v.PortExtensionsEnabled);
  plan_.EndUpdate();
}

void TScanRange::LoadPointData(const TFastIni& store, const std::string& s) {
  // The lines are read where the store keeps them, into one list of numbers.
  std::span<const std::string> lines = store.SectionLines(s + "\\SData");
  std::string scratch;
  std::vector<double> v;
  const size_t n = static_cast<size_t>(plan_.Count());
  for (size_t k = 0; k < n && k < lines.size(); ++k) {
    ParseDoubleListInto(lines[k], scratch, v);
    if (v.size() != 8) break;
    TScanPoint& p = *ScanPoint(static_cast<int>(k));
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) p.Data[r][c] = Complex{v[4 * r + 2 * c], v[4 * r + 2 * c + 1]};
  }
  if (lines.size() == n && n > 0) {
    // Files of one older writer hold the two transmissions the other way round; their first
    // line shows it by zeros on one side only.
    ParseDoubleListInto(lines[0], scratch, v);
    if (v.size() == 8 && ((AllZero(v, 0) && NoneZero(v, 4)) || (NoneZero(v, 0) && AllZero(v, 4))))
      for (size_t k = 0; k < n; ++k) std::swap(ScanPoint(static_cast<int>(k))->Data[0][1], ScanPoint(static_cast<int>(k))->Data[1][0]);
  }
  lines = store.SectionLines(s + "\\RcvData");
  for (size_t k = 0; k < n && k < lines.size(); ++k) {
    ParseDoubleListInto(lines[k], scratch, v);
    if (v.size() != 16) break;
    TScanPoint& p = *ScanPoint(static_cast<int>(k));
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        const size_t at = 8 * static_cast<size_t>(r) + 4 * static_cast<size_t>(c);
        p.TestWave[r][c] = Complex{v[at], v[at + 1]};
        p.RefWave[r][c] = Complex{v[at + 2], v[at + 3]};
      }
  }
}

// ---- taking over a loaded range

void TScanRange::SwapCorrectionState(TScanRange& o) {
  using std::swap;
  swap(switches_, o.switches_);
  correction_.SwapTables(o.correction_);
}

void TScanRange::SwapSimulatorState(TScanRange& o) {
  using std::swap;
  swap(fixture_, o.fixture_);
  swap(DmbNetwork, o.DmbNetwork);
  swap(EmbNetwork, o.EmbNetwork);
  swap(DifMatchNetwork, o.DifMatchNetwork);
  swap(S4pNetwork, o.S4pNetwork);
  for (int q = 0; q < 2; ++q) DropFixtureRanges(q);
}

bool TScanRange::SamePointList(const TScanRange& o) const {
  if (plan_.Count() != o.plan_.Count()) return false;
  for (int i = 0; i < plan_.Count(); ++i) {
    const TRawScanPoint& a = *raw_.RawPoint(i);
    const TRawScanPoint& b = *o.raw_.RawPoint(i);
    if (a.Stimulus != b.Stimulus || a.PortFrequency[0] != b.PortFrequency[0] || a.PortFrequency[1] != b.PortFrequency[1])
      return false;
  }
  return true;
}

void TScanRange::TakeLoadedState(TScanRange& fresh, bool withCorrection, bool withData) {
  // Without point data in the file, points at the same stimuli keep what they measured. A
  // fresh list left unbuilt is at this range's stimuli (LoadKeeping).
  const bool takePoints = withData || (!fresh.plan_.PointListPending() && !SamePointList(fresh));
  raw_.SwapRawSettings(fresh.raw_);
  SwapSimulatorState(fresh);
  if (withCorrection) SwapCorrectionState(fresh);
  if (takePoints) {
    plan_.SwapPointList(fresh.plan_);
    pointStore_.swap(fresh.pointStore_);  // the arrays change hands, the points stay in place
    values_.swap(fresh.values_);
    work_.swap(fresh.work_);
    raw_.columns_.Swap(fresh.raw_.columns_);
    std::swap(valueStride_, fresh.valueStride_);
  }
  plan_.BeginUpdate();
  // The point powers and the power plan depend on the power tables this range keeps.
  plan_.PointPowersChanged(true);
  plan_.PointIFBWChanged(true);
  plan_.PointDelaysChanged(true);
  plan_.PowerPlanChanged(true);
  plan_.Notify(kChangeSetting | kChangeAveraging | kChangePointList | kChangeSimulator);
  plan_.EndUpdate();
}

}  // namespace orbel
