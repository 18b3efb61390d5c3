// The section of one standard in a kit file, with the sub-section of its data table.
#include "calkit/kits/cal_std.h"

#include "foundation/settings/fast_ini.h"
#include "foundation/text/text_format.h"

namespace orbel {

namespace {
// Save and Load both build the table's section name here, so a table is looked for where it was
// written: section "Std1" gives "Std1\Data".
std::string DataSection(const std::string& section) { return section + "\\Data"; }
}  // namespace

// The scalar fields become one key each and the table one text line per frequency. Load spells the
// same key names again, so a name changed here must change there too.
void TCalStd::Save(TFastIni& store, const std::string& section) const {
  // Every key is written, defaults included: kit files are read by other programs too.
  store.WriteInteger(section, "StdType", StdType);
  store.WriteInteger(section, "StdMedia", StdMedia);
  store.WriteString(section, "Label", Label);
  store.WriteInteger(section, "No", No);
  store.WriteFloat(section, "HWRatio", HWRatio);
  store.WriteFloat(section, "Fmin", Fmin);
  store.WriteFloat(section, "Fmax", Fmax);
  store.WriteFloat(section, "C0", C0);
  store.WriteFloat(section, "C1", C1);
  store.WriteFloat(section, "C2", C2);
  store.WriteFloat(section, "C3", C3);
  store.WriteFloat(section, "L0", L0);
  store.WriteFloat(section, "L1", L1);
  store.WriteFloat(section, "L2", L2);
  store.WriteFloat(section, "L3", L3);
  store.WriteFloat(section, "OffsetDelay", OffsetDelay);
  store.WriteFloat(section, "OffsetZ0", OffsetZ0);
  store.WriteFloat(section, "OffsetLoss", OffsetLoss);
  store.WriteFloat(section, "ArbImpedance", ArbImpedance);

  const std::size_t n = DataFreq.size();
  // With no table, or an S11 column of another length than the frequencies, this call writes
  // neither the two view keys nor any data line.
  if (n == 0 || DataS11.size() != n) return;
  store.WriteBool(section, "ReversePorts", ReversePorts);
  store.WriteInteger(section, "ViewFormat", ViewFormat);
  const bool twoPort = IsTwoPortTable();
  const std::string data = DataSection(section);
  for (std::size_t i = 0; i < n; ++i) {
    std::string line;
    AppendExpNumber(line, DataFreq[i]);
    auto append = [&line](Complex z) {
      AppendSignedExpNumber(line, z.re);
      AppendSignedExpNumber(line, z.im);
    };
    append(DataS11[i]);
    // A row holds 3 numbers for one port and 9 for two, in the order S11, S21, S12, S22. Load
    // tells the kinds apart by that count and takes the columns by position.
    if (twoPort) {
      append(DataS21[i]);
      append(DataS12[i]);
      append(DataS22[i]);
    }
    store.AddLine(data, line);
  }
}

// Each scalar read passes the field's present value as the fallback for a missing key. The values
// go straight into the fields and not through the setters, so code using them must cope with
// numbers outside the setters' ranges.
void TCalStd::Load(const TFastIni& store, const std::string& section) {
  StdType = store.ReadInteger(section, "StdType", StdType);
  StdMedia = store.ReadInteger(section, "StdMedia", StdMedia);
  Label = store.ReadString(section, "Label", Label);
  No = store.ReadInteger(section, "No", No);
  HWRatio = store.ReadFloat(section, "HWRatio", HWRatio);
  Fmin = store.ReadFloat(section, "Fmin", Fmin);
  Fmax = store.ReadFloat(section, "Fmax", Fmax);
  C0 = store.ReadFloat(section, "C0", C0);
  C1 = store.ReadFloat(section, "C1", C1);
  C2 = store.ReadFloat(section, "C2", C2);
  C3 = store.ReadFloat(section, "C3", C3);
  L0 = store.ReadFloat(section, "L0", L0);
  L1 = store.ReadFloat(section, "L1", L1);
  L2 = store.ReadFloat(section, "L2", L2);
  L3 = store.ReadFloat(section, "L3", L3);
  OffsetDelay = store.ReadFloat(section, "OffsetDelay", OffsetDelay);
  OffsetZ0 = store.ReadFloat(section, "OffsetZ0", OffsetZ0);
  OffsetLoss = store.ReadFloat(section, "OffsetLoss", OffsetLoss);
  ArbImpedance = store.ReadFloat(section, "ArbImpedance", ArbImpedance);

  // The old table goes before the sub-section is looked for, so a section without data does not
  // keep the points of an earlier load.
  ClearData();
  const std::string data = DataSection(section);
  if (!store.SectionExists(data)) return;
  std::vector<std::string> lines;
  store.ReadSectionValues(data, lines);
  // Rows come from the lines of 3 or 9 numbers only: a damaged line is dropped instead of
  // becoming a row of zeros inside the table.
  bool twoPort = false;
  for (const std::string& line : lines) {
    const std::vector<double> v = ParseDoubleList(line);
    if (v.size() != 3 && v.size() != 9) continue;
    // The first 9-number row makes the table two-port, and the rows before it get zeros in the new
    // columns. With rows of 3, 3 and 9 numbers, DataFreq holds 2 entries here, so each new column
    // starts at 2 and all reach 3 below. This must come before the frequency is appended.
    if (v.size() == 9 && !twoPort) {
      twoPort = true;
      DataS21.resize(DataFreq.size());
      DataS12.resize(DataFreq.size());
      DataS22.resize(DataFreq.size());
    }
    DataFreq.push_back(v[0]);
    DataS11.push_back({v[1], v[2]});
    if (twoPort) {
      // A 3-number row after a two-port one gets zeros as well, so one index means the same
      // frequency in every column.
      DataS21.push_back(v.size() == 9 ? Complex{v[3], v[4]} : Complex{});
      DataS12.push_back(v.size() == 9 ? Complex{v[5], v[6]} : Complex{});
      DataS22.push_back(v.size() == 9 ? Complex{v[7], v[8]} : Complex{});
    }
  }
  // A reversal without S22 data would read every S11 as zero.
  ReversePorts = store.ReadBool(section, "ReversePorts", false) && !DataS22.empty();
  ViewFormat = store.ReadInteger(section, "ViewFormat", kViewLogMagAngle);
}

}  // namespace orbel
