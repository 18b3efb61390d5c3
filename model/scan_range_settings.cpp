// The scan range's keys, correction tables and point data in a channel's section of state
// and calibration files.
#include <filesystem>
#include <utility>

#include "foundation/abort.h"
#include "foundation/fast_ini.h"
#include "foundation/text_format.h"
#include "foundation/write_ini.h"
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

bool HasDataSection(TFastIni& store, const std::string& section) { return store.SectionExists(section + "\\Data"); }

template <class Table>
std::unique_ptr<Table> LoadTableIf(bool present, TFastIni& store, const std::string& section) {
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

}  // namespace

bool TScanRange::IsCorrectionSectionValid(TFastIni& store, const std::string& section) {
  return store.SectionExists(section) && HasDataSection(store, section) &&
         store.ValueExists(section, IndexedKey("CalPorts", 0));
}

// ---- saving

void TScanRange::SaveToIni(TFastIni& store, const std::string& s, int saveType) const {
  TRawScanRange::SaveToIni(store, s);
  WriteIniBool(store, s, "ZConvEnabled", false, ZConvEnabled);
  WriteIniInteger(store, s, "RenormalizationTheory", 0, RenormalizationTheory);
  WriteIniInteger(store, s, "ExtSelectPort", 0, ExtSelectPort);
  WriteIniBool(store, s, "DmbEnabled", false, DmbEnabled);
  WriteIniBool(store, s, "EmbEnabled", false, EmbEnabled);
  WriteIniBool(store, s, "Simulator", false, Simulator);
  WriteIniBool(store, s, "DmbS4pEnabled", false, DmbS4pEnabled);
  WriteIniBool(store, s, "DifMatchEnabled", false, DifMatchEnabled);
  WriteIniBool(store, s, "DifZConvEnabled", false, DifZConvEnabled);
  WriteIniBool(store, s, "CmnZConvEnabled", false, CmnZConvEnabled);
  WriteIniInteger(store, s, "DmbTopology", 0, DmbTopology);
  WriteIniInteger(store, s, "DmbPortsA", 0, DmbPortsA);
  WriteIniInteger(store, s, "DmbPortsB", 0, DmbPortsB);
  WriteIniInteger(store, s, "DmbPortsC", 0, DmbPortsC);
  for (int k = 0; k < 2; ++k) WriteIniInteger(store, s, IndexedKey("DmbNtwkType", k), 0, DmbNtwkType[k]);
  for (int k = 0; k < 2; ++k) WriteIniString(store, s, IndexedKey("DmbNtwkFile", k), "", DmbNtwkFile[k]);
  WriteIniBool(store, s, "MatrixConvEnabled", false, MatrixConvEnabled);
  WriteIniInteger(store, s, "MatrixConvType", 0u, MatrixConvType);
  for (int i = 0; i < 2; ++i) {
    WriteIniDouble(store, s, IndexedKey("ZConvValueRe", i), 50.0, ZConvValue[i].re);
    WriteIniDouble(store, s, IndexedKey("ZConvValueIm", i), 0.0, ZConvValue[i].im);
    WriteIniBool(store, s, IndexedKey("DmbEnabledPort", i), false, DmbEnabledPort[i]);
    WriteIniString(store, s, IndexedKey("DmbFile", i), "", DmbFile[i]);
    WriteIniBool(store, s, IndexedKey("EmbEnabledPort", i), false, EmbEnabledPort[i]);
    WriteIniString(store, s, IndexedKey("EmbFile", i), "", EmbFile[i]);
  }
  for (int i = 0; i < 2; ++i) {
    WriteIniInteger(store, s, IndexedKey("DMCType", i), 0, DMCType[i]);
    WriteIniDouble(store, s, IndexedKey("DMC_R", i), 0.0, DMC_R[i]);
    WriteIniDouble(store, s, IndexedKey("DMC_L", i), 0.0, DMC_L[i]);
    WriteIniDouble(store, s, IndexedKey("DMC_C", i), 0.0, DMC_C[i]);
    WriteIniDouble(store, s, IndexedKey("DMC_G", i), 0.0, DMC_G[i]);
    WriteIniString(store, s, IndexedKey("DifMatchFile", i), "", DifMatchFile[i]);
    WriteIniDouble(store, s, IndexedKey("DifConvZ", i), 100.0, DifConvZ[i]);
    WriteIniDouble(store, s, IndexedKey("CmnConvZ", i), 25.0, CmnConvZ[i]);
  }
  WriteIniInteger(store, s, "BalTopology", 1, BalTopology);
  WriteIniInteger(store, s, "SBalMap1", 0, SBalMap1);
  WriteIniInteger(store, s, "SBalMap2", 4, SBalMap2);
  WriteIniInteger(store, s, "BBalMap1", 0, BBalMap1);
  WriteIniInteger(store, s, "BBalMap2", 8, BBalMap2);
  WriteIniInteger(store, s, "SSBalMap1", 0, SSBalMap1);
  WriteIniInteger(store, s, "SSBalMap2", 1, SSBalMap2);
  WriteIniInteger(store, s, "SSBalMap3", 8, SSBalMap3);
  WriteIniInteger(store, s, "BalMap1", 0, BalMap1);
  SaveCorrectionToIni(store, s);
  if (HasPointData(saveType)) SavePointData(store, s);
  // The section exists even when every value is its default (without a key line), so that a
  // load can tell a default range from a store that lost it.
  if (!store.SectionExists(s)) store.AddLine(s, "");
}

void TScanRange::SaveCorrectionToIni(TFastIni& store, const std::string& s) const {
  WriteIniBool(store, s, "CorrectionEnabled", false, CorrectionEnabled);
  WriteIniBool(store, s, "PortExtensionsEnabled", false, PortExtensionsEnabled);
  for (int i = 0; i < 2; ++i) {
    const ExtLossSettings& l = ExtLoss[i];
    WriteIniBool(store, s, IndexedKey("PowerCorrEnabled", i), false, PowerCorrEnabled[i]);
    WriteIniBool(store, s, IndexedKey("RcvCorrEnabled", i), false, RcvCorrEnabled[i]);
    WriteIniDouble(store, s, IndexedKey("Extension", i), 0.0, Extension[i]);
    WriteIniBool(store, s, IndexedKey("ExtLoss1Enabled", i), false, l.loss1Enabled);
    WriteIniDouble(store, s, IndexedKey("ExtLoss1", i), 0.0, l.loss1);
    WriteIniDouble(store, s, IndexedKey("ExtFreq1", i), 1e9, l.freq1);
    WriteIniBool(store, s, IndexedKey("ExtLoss2Enabled", i), false, l.loss2Enabled);
    WriteIniDouble(store, s, IndexedKey("ExtLoss2", i), 0.0, l.loss2);
    WriteIniDouble(store, s, IndexedKey("ExtFreq2", i), 1e9, l.freq2);
    WriteIniDouble(store, s, IndexedKey("ExtLossAtDC", i), 0.0, l.lossAtDC);
  }
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      if (const auto& t = CorrTables[r][c]) t->SaveToIni(store, CorrSection(s, "", Digits(r, c)));
      if (const auto& t = ReferenceTables[r][c]) t->SaveToIni(store, CorrSection(s, "Reference", Digits(r, c)));
      if (const auto& t = FomTables[r][c]) t->SaveToIni(store, CorrSection(s, "FOM", Digits(r, c)));
    }
    if (const auto& t = TestRcvTables[r]) t->SaveToIni(store, CorrSection(s, "T", Digits(r)));
    if (const auto& t = RefRcvTables[r]) t->SaveToIni(store, CorrSection(s, "R", Digits(r)));
    if (const auto& t = PowerTables[r]) t->SaveToIni(store, CorrSection(s, "P", Digits(r)));
  }
}

void TScanRange::SavePointData(TFastIni& store, const std::string& s) const {
  bool sParams = false, waves = false;
  for (const auto& row : MeasRequests)
    for (int kinds : row) {
      sParams |= (kinds & kMeasSParameter) != 0;
      waves |= (kinds & kMeasWaves) != 0;
    }
  for (int i = 0; i < Count(); ++i) {
    const TScanPoint& p = *ScanPoint(i);
    if (sParams) {
      std::string line;
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) AppendComplex(line, p.Data[r][c]);
      store.AddLine(s + "\\SData", line);
    }
    if (waves) {
      std::string line;
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
          AppendComplex(line, p.T[r][c]);
          AppendComplex(line, p.R[r][c]);
        }
      store.AddLine(s + "\\RcvData", line);
    }
  }
}

// ---- loading

void TScanRange::LoadFromIni(TFastIni& store, const std::string& section, int saveType) {
  // A store without the section (a file that could not be decoded reads as an empty store)
  // holds nothing of this range; loading it would reset every setting.
  if (!store.SectionExists(section)) throw EAbort("No settings of the channel in the file", 200);
  // Read into a fresh range first: a load that raises part-way leaves this one as it was.
  TScanRange fresh;
  fresh.LoadSettings(store, section, saveType);
  TakeLoadedState(fresh, LoadsCorrection(saveType), HasPointData(saveType));
}

void TScanRange::LoadCorrectionFromIni(TFastIni& store, const std::string& section) {
  TScanRange fresh;  // as above
  fresh.BeginUpdate();
  fresh.LoadCorrectionSettings(store, section);
  fresh.EndUpdate();
  BeginUpdate();
  SwapCorrectionState(fresh);
  PointPowersChanged(true);
  Notify(kChangeSetting);
  EndUpdate();
}

void TScanRange::LoadSettings(TFastIni& store, const std::string& s, int saveType) {
  BeginUpdate();
  TRawScanRange::LoadFromIni(store, s);
  if (LoadsCorrection(saveType)) LoadCorrectionSettings(store, s);
  SetExtSelectPort(store.ReadInteger(s, "ExtSelectPort", 0));
  for (int i = 0; i < 2; ++i) {
    const std::string re = IndexedKey("ZConvValueRe", i), im = IndexedKey("ZConvValueIm", i);
    if (store.ValueExists(s, re) || store.ValueExists(s, im)) {
      SetZConvValueRe(i, store.ReadFloat(s, re, 50.0));
      SetZConvValueIm(i, store.ReadFloat(s, im, 0.0));
    } else {
      SetZConvValueRe(i, store.ReadFloat(s, IndexedKey("ZConvValue", i), 50.0));
      SetZConvValueIm(i, 0.0);
    }
    // A network is loaded before its switch: the switch stays off without a network.
    LoadNamedNetwork([&](const std::string& name) { LoadDmbFile(i, name); }, store.ReadString(s, IndexedKey("DmbFile", i), ""));
    SetDmbEnabledPort(i, store.ReadBool(s, IndexedKey("DmbEnabledPort", i), false));
    LoadNamedNetwork([&](const std::string& name) { LoadEmbFile(i, name); }, store.ReadString(s, IndexedKey("EmbFile", i), ""));
    SetEmbEnabledPort(i, store.ReadBool(s, IndexedKey("EmbEnabledPort", i), false));
  }
  for (int i = 0; i < 2; ++i) {
    LoadNamedNetwork([&](const std::string& name) { LoadDifMatchFile(i, name); },
                     store.ReadString(s, IndexedKey("DifMatchFile", i), ""));
    SetDMCType(i, store.ReadInteger(s, IndexedKey("DMCType", i), 0));
    SetDmcR(i, store.ReadFloat(s, IndexedKey("DMC_R", i), 0.0));
    SetDmcL(i, store.ReadFloat(s, IndexedKey("DMC_L", i), 0.0));
    SetDmcC(i, store.ReadFloat(s, IndexedKey("DMC_C", i), 0.0));
    SetDmcG(i, store.ReadFloat(s, IndexedKey("DMC_G", i), 0.0));
    SetDifConvZ(i, store.ReadFloat(s, IndexedKey("DifConvZ", i), 100.0));
    SetCmnConvZ(i, store.ReadFloat(s, IndexedKey("CmnConvZ", i), 25.0));
  }
  SetZConvEnabled(store.ReadBool(s, "ZConvEnabled", false));
  SetRenormalizationTheory(store.ReadBool(s, "RenormalizationTheory", false) ? kRenormPowerWaves : kRenormTravellingWaves);
  SetDmbEnabled(store.ReadBool(s, "DmbEnabled", false));
  SetEmbEnabled(store.ReadBool(s, "EmbEnabled", false));
  SetSimulatorEnabled(store.ReadBool(s, "Simulator", false));
  SetDmbTopology(store.ReadInteger(s, "DmbTopology", 0));
  SetDmbPortsA(store.ReadInteger(s, "DmbPortsA", 0));
  SetDmbPortsB(store.ReadInteger(s, "DmbPortsB", 0));
  SetDmbPortsC(store.ReadInteger(s, "DmbPortsC", 0));
  for (int k = 0; k < 2; ++k) {
    DmbNtwkFile[k] = store.ReadString(s, IndexedKey("DmbNtwkFile", k), "");
    LoadDmbNtwkFile(k, DmbNtwkFile[k]);
  }
  for (int k = 0; k < 2; ++k) SetDmbNtwkType(k, store.ReadInteger(s, IndexedKey("DmbNtwkType", k), 0));
  SetDmbS4pEnabled(store.ReadBool(s, "DmbS4pEnabled", false));
  SetMatrixConvEnabled(store.ReadBool(s, "MatrixConvEnabled", false));
  SetMatrixConvType(static_cast<unsigned>(store.ReadInteger(s, "MatrixConvType", 0)));
  SetDifMatchEnabled(store.ReadBool(s, "DifMatchEnabled", false));
  SetDifZConvEnabled(store.ReadBool(s, "DifZConvEnabled", false));
  SetCmnZConvEnabled(store.ReadBool(s, "CmnZConvEnabled", false));
  if (HasPointData(saveType) && (store.SectionExists(s + "\\SData") || store.SectionExists(s + "\\RcvData"))) {
    ApplyPendingChanges();
    LoadPointData(store, s);
    const std::string file = store.FileName().filename().string();
    if (!store.FileName().empty() && file != "Autorecall.sta") SetTriggerMode(kTriggerHold);
  }
  BalTopology = store.ReadInteger(s, "BalTopology", 1);
  SBalMap1 = store.ReadInteger(s, "SBalMap1", 0);
  SBalMap2 = store.ReadInteger(s, "SBalMap2", 4);
  BBalMap1 = store.ReadInteger(s, "BBalMap1", 0);
  BBalMap2 = store.ReadInteger(s, "BBalMap2", 8);
  SSBalMap1 = store.ReadInteger(s, "SSBalMap1", 0);
  SSBalMap2 = store.ReadInteger(s, "SSBalMap2", 1);
  SSBalMap3 = store.ReadInteger(s, "SSBalMap3", 8);
  BalMap1 = store.ReadInteger(s, "BalMap1", 0);
  EndUpdate();
}

void TScanRange::LoadCorrectionSettings(TFastIni& store, const std::string& s) {
  BeginUpdate();
  for (int i = 0; i < 2; ++i) {
    for (int k = 0; k < 2; ++k) {
      const std::string corr = CorrSection(s, "", Digits(i, k));
      const std::string fom = CorrSection(s, "FOM", Digits(i, k));
      const std::string ref = CorrSection(s, "Reference", Digits(i, k));
      SetCorrection(i, k, LoadTableIf<TCorrRange>(IsCorrectionSectionValid(store, corr), store, corr));
      SetFomCorrection(i, k, LoadTableIf<TFOMCorrRange>(IsCorrectionSectionValid(store, fom), store, fom));
      SetReferenceCorrection(i, k, LoadTableIf<TCorrRange>(IsCorrectionSectionValid(store, ref), store, ref));
    }
    const std::string t = CorrSection(s, "T", Digits(i));
    const std::string r = CorrSection(s, "R", Digits(i));
    const std::string p = CorrSection(s, "P", Digits(i));
    SetTestRcvCorrection(i, LoadTableIf<TRcvCorrRange>(HasDataSection(store, t), store, t));
    SetRefRcvCorrection(i, LoadTableIf<TRcvCorrRange>(HasDataSection(store, r), store, r));
    SetPowerCorrRange(i, LoadTableIf<TPowerCorrRange>(HasDataSection(store, p), store, p));
  }
  const int selected = ExtSelectPort;
  for (int j = 0; j < 2; ++j) {
    SetPowerCorrEnabled(j, store.ReadBool(s, IndexedKey("PowerCorrEnabled", j), false));
    SetRcvCorrEnabled(j, store.ReadBool(s, IndexedKey("RcvCorrEnabled", j), false));
    SetPortExtension(j, store.ReadFloat(s, IndexedKey("Extension", j), 0.0));
    ExtSelectPort = j;
    SetExtLoss1Enabled(store.ReadBool(s, IndexedKey("ExtLoss1Enabled", j), false));
    SetExtLoss1(store.ReadFloat(s, IndexedKey("ExtLoss1", j), 0.0));
    SetExtFreq1(store.ReadFloat(s, IndexedKey("ExtFreq1", j), 1e9));
    SetExtLoss2Enabled(store.ReadBool(s, IndexedKey("ExtLoss2Enabled", j), false));
    SetExtLoss2(store.ReadFloat(s, IndexedKey("ExtLoss2", j), 0.0));
    SetExtFreq2(store.ReadFloat(s, IndexedKey("ExtFreq2", j), 1e9));
    SetExtLossAtDC(store.ReadFloat(s, IndexedKey("ExtLossAtDC", j), 0.0));
  }
  ExtSelectPort = selected;
  // The stored switches decide over what installing the tables switched on.
  SetCorrectionEnabled(store.ReadBool(s, "CorrectionEnabled", false));
  SetPortExtensionsEnabled(store.ReadBool(s, "PortExtensionsEnabled", false));
  EndUpdate();
}

void TScanRange::LoadPointData(TFastIni& store, const std::string& s) {
  std::vector<std::string> lines;
  store.ReadSectionValues(s + "\\SData", lines);
  const size_t n = static_cast<size_t>(Count());
  for (size_t k = 0; k < n && k < lines.size(); ++k) {
    const std::vector<double> v = ParseDoubleList(lines[k]);
    if (v.size() != 8) break;
    TScanPoint& p = *ScanPoint(static_cast<int>(k));
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) p.Data[r][c] = Complex{v[4 * r + 2 * c], v[4 * r + 2 * c + 1]};
  }
  if (lines.size() == n && n > 0) {
    // Files of one older writer hold the two transmissions the other way round; their first
    // line shows it by zeros on one side only.
    const std::vector<double> v = ParseDoubleList(lines[0]);
    if (v.size() == 8 && ((AllZero(v, 0) && NoneZero(v, 4)) || (NoneZero(v, 0) && AllZero(v, 4))))
      for (size_t k = 0; k < n; ++k) std::swap(ScanPoint(static_cast<int>(k))->Data[0][1], ScanPoint(static_cast<int>(k))->Data[1][0]);
  }
  store.ReadSectionValues(s + "\\RcvData", lines);
  for (size_t k = 0; k < n && k < lines.size(); ++k) {
    const std::vector<double> v = ParseDoubleList(lines[k]);
    if (v.size() != 16) break;
    TScanPoint& p = *ScanPoint(static_cast<int>(k));
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        const size_t at = 8 * static_cast<size_t>(r) + 4 * static_cast<size_t>(c);
        p.T[r][c] = Complex{v[at], v[at + 1]};
        p.R[r][c] = Complex{v[at + 2], v[at + 3]};
      }
  }
}

// ---- taking over a loaded range

void TScanRange::SwapCorrectionState(TScanRange& o) {
  using std::swap;
  swap(CorrectionEnabled, o.CorrectionEnabled);
  swap(ReferenceCorrection, o.ReferenceCorrection);
  swap(RcvCorrEnabled, o.RcvCorrEnabled);
  swap(PowerCorrEnabled, o.PowerCorrEnabled);
  swap(PortExtensionsEnabled, o.PortExtensionsEnabled);
  swap(Extension, o.Extension);
  swap(ExtLoss, o.ExtLoss);
  swap(CorrTables, o.CorrTables);
  swap(ReferenceTables, o.ReferenceTables);
  swap(FomTables, o.FomTables);
  swap(RefRcvTables, o.RefRcvTables);
  swap(TestRcvTables, o.TestRcvTables);
  swap(PowerTables, o.PowerTables);
  // Copies are resampled again on first use.
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      CorrCopies[r][c].reset();
      FomCopies[r][c].reset();
    }
    RefRcvCopies[r].reset();
    TestRcvCopies[r].reset();
  }
}

void TScanRange::SwapSimulatorState(TScanRange& o) {
  using std::swap;
  swap(ExtSelectPort, o.ExtSelectPort);
  swap(ZConvEnabled, o.ZConvEnabled);
  swap(ZConvValue, o.ZConvValue);
  swap(RenormalizationTheory, o.RenormalizationTheory);
  swap(DmbEnabled, o.DmbEnabled);
  swap(DmbEnabledPort, o.DmbEnabledPort);
  swap(EmbEnabled, o.EmbEnabled);
  swap(EmbEnabledPort, o.EmbEnabledPort);
  swap(DmbFile, o.DmbFile);
  swap(EmbFile, o.EmbFile);
  swap(DmbNetwork, o.DmbNetwork);
  swap(EmbNetwork, o.EmbNetwork);
  swap(DifMatchNetwork, o.DifMatchNetwork);
  swap(S4pNetwork, o.S4pNetwork);
  swap(Simulator, o.Simulator);
  swap(DmbS4pEnabled, o.DmbS4pEnabled);
  swap(DmbTopology, o.DmbTopology);
  swap(DmbPortsA, o.DmbPortsA);
  swap(DmbPortsB, o.DmbPortsB);
  swap(DmbPortsC, o.DmbPortsC);
  swap(DmbNtwkType, o.DmbNtwkType);
  swap(DmbNtwkFile, o.DmbNtwkFile);
  swap(MatrixConvEnabled, o.MatrixConvEnabled);
  swap(MatrixConvType, o.MatrixConvType);
  swap(DifMatchEnabled, o.DifMatchEnabled);
  swap(DMCType, o.DMCType);
  swap(DifMatchFile, o.DifMatchFile);
  swap(DMC_R, o.DMC_R);
  swap(DMC_L, o.DMC_L);
  swap(DMC_C, o.DMC_C);
  swap(DMC_G, o.DMC_G);
  swap(DifZConvEnabled, o.DifZConvEnabled);
  swap(CmnZConvEnabled, o.CmnZConvEnabled);
  swap(DifConvZ, o.DifConvZ);
  swap(CmnConvZ, o.CmnConvZ);
  swap(BalTopology, o.BalTopology);
  swap(SBalMap1, o.SBalMap1);
  swap(SBalMap2, o.SBalMap2);
  swap(BBalMap1, o.BBalMap1);
  swap(BBalMap2, o.BBalMap2);
  swap(SSBalMap1, o.SSBalMap1);
  swap(SSBalMap2, o.SSBalMap2);
  swap(SSBalMap3, o.SSBalMap3);
  swap(BalMap1, o.BalMap1);
  for (int q = 0; q < 2; ++q) {
    DmbRanges[q].reset();
    EmbRanges[q].reset();
  }
}

bool TScanRange::SamePointList(const TScanRange& o) const {
  if (Count() != o.Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    const TRawScanPoint& a = *RawPoint(i);
    const TRawScanPoint& b = *o.RawPoint(i);
    if (a.Stimulus != b.Stimulus || a.PortFrequency[0] != b.PortFrequency[0] || a.PortFrequency[1] != b.PortFrequency[1])
      return false;
  }
  return true;
}

void TScanRange::TakeLoadedState(TScanRange& fresh, bool withCorrection, bool withData) {
  // Without point data in the file, points at the same stimuli keep what they measured.
  const bool takePoints = withData || !SamePointList(fresh);
  SwapRawSettings(fresh);
  SwapSimulatorState(fresh);
  if (withCorrection) SwapCorrectionState(fresh);
  if (takePoints) SwapPointList(fresh);
  BeginUpdate();
  // The point powers and the power plan depend on the power tables this range keeps.
  PointPowersChanged(true);
  PointIFBWChanged(true);
  PointDelaysChanged(true);
  PowerPlanChanged(true);
  Notify(kChangeSetting | kChangeAveraging | kChangePointList | kChangeSimulator);
  EndUpdate();
}

}  // namespace orbel
