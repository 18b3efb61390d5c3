/*
 * Fills the four per-frequency tables of a TSynt7614 from factory memory, a text file or a single
 * constant. Each source ends in ClearTable followed by AddRow, which hide that the tables sit in
 * different members with different argument orders. Reading and size checks that can fail come
 * before the clearing, so those failures leave the old table in use. Nothing here calls the
 * model's OnChange, so a caller that needs words recomputed has to see to that itself.
 */
#include "sweep/synth/synt_7614_table_store.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace orbel {

namespace {

// Far beyond any table a service engineer writes: a larger file is not read at all.
constexpr std::uintmax_t kMaxTableFileBytes = 4 * 1024 * 1024;

void ClearTable(TSynt7614& model, T7614Table table) {
  switch (table) {
    case T7614Table::RfPower: model.ClearRfPowerTable(); break;
    case T7614Table::LoPower: model.ClearLoPowerTable(); break;
    case T7614Table::RfAlc: model.ClearRfAlcTable(); break;
    case T7614Table::LoDac: model.ClearLoDacTable(); break;
  }
}

// The model's add methods take the code first and the frequency last, and the ALC one takes code B
// before code A. All arguments are doubles, so a swapped pair would still compile. Here value is
// code A, and codeB is ignored for the other three tables.
void AddRow(TSynt7614& model, T7614Table table, double frequency, double value, double codeB) {
  switch (table) {
    case T7614Table::RfPower: model.AddRfPowerPoint(value, frequency); break;
    case T7614Table::LoPower: model.AddLoPowerPoint(value, frequency); break;
    case T7614Table::RfAlc: model.AddRfAlcPoint(codeB, value, frequency); break;
    case T7614Table::LoDac: model.AddLoDacPoint(value, frequency); break;
  }
}

// The numbers a line starts with: white-space separated, up to the first text that is not
// a number (a number glued to text ends the line after it); a non-finite value is no number.
std::vector<double> LeadingNumbers(const std::string& line) {
  std::vector<double> numbers;
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    double v = 0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over.
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || !std::isfinite(v)) break;
    numbers.push_back(v);
    if (end != last) break;
  }
  return numbers;
}

}  // namespace

// The names cross over: the LoPower table lives in the LoLmxPower block, while the block called
// LoPower holds the LoDac table. Synt7614TableOfBlock must stay the exact inverse.
TSynthPowerTable Synt7614Block(T7614Table table) {
  switch (table) {
    case T7614Table::RfPower: return TSynthPowerTable::RfLmxPower;
    case T7614Table::LoPower: return TSynthPowerTable::LoLmxPower;
    case T7614Table::RfAlc: return TSynthPowerTable::RfAlc;
    case T7614Table::LoDac: return TSynthPowerTable::LoPower;
  }
  return TSynthPowerTable::RfLmxPower;
}

T7614Table Synt7614TableOfBlock(TSynthPowerTable block) {
  switch (block) {
    case TSynthPowerTable::RfLmxPower: return T7614Table::RfPower;
    case TSynthPowerTable::LoLmxPower: return T7614Table::LoPower;
    case TSynthPowerTable::RfAlc: return T7614Table::RfAlc;
    case TSynthPowerTable::LoPower: return T7614Table::LoDac;
  }
  return T7614Table::RfPower;
}

std::uint32_t Synt7614BlockDistance(T7614Table table) { return SynthPowerTableDistance(Synt7614Block(table)); }

std::uint16_t Synt7614BlockVersion(T7614Table table) { return SynthPowerTableVersion(Synt7614Block(table)); }

const char* Synt7614TableFileName(T7614Table table) {
  switch (table) {
    case T7614Table::RfPower: return "lmxPowerRF.txt";
    case T7614Table::LoPower: return "lmxPowerLO.txt";
    case T7614Table::RfAlc: return "RfAlcCor7614.dat";
    case T7614Table::LoDac: return "LOPowerCor7614.dat";
  }
  return "";
}

void FillSynt7614Table(TSynt7614& model, T7614Table table, const TFrequencyTableEx& rows) {
  ClearTable(model, table);
  for (const TFrequencyCodeEx& r : rows) AddRow(model, table, r.Frequency, r.Value1, r.Value2);
}

// All rows are read before the model is touched, so a failed read cannot leave a half-filled
// table.
bool RefillSynt7614Table(TSynt7614& model, T7614Table table, TFactoryMemory& memory, std::uint32_t memorySize) {
  const auto rows = ReadSynthPowerTable(memory, memorySize, Synt7614Block(table));
  if (!rows) return false;
  FillSynt7614Table(model, table, *rows);
  return true;
}

// A failed block does not stop the others, so a result between 1 and 3 means a mix of refilled and
// previous tables.
int RefillSynt7614Tables(TSynt7614& model, TFactoryMemory& memory, std::uint32_t memorySize) {
  int refilled = 0;
  for (T7614Table t : {T7614Table::RfPower, T7614Table::LoPower, T7614Table::RfAlc, T7614Table::LoDac})
    if (RefillSynt7614Table(model, t, memory, memorySize)) ++refilled;
  return refilled;
}

bool LoadSynt7614TableFile(TSynt7614& model, T7614Table table, const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // A missing file is caught here too, because file_size then sets ec.
  if (ec || size > kMaxTableFileBytes) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // From here on the old rows are gone: a file without one usable line leaves the table empty and
  // still returns true.
  ClearTable(model, table);
  const std::size_t wanted = table == T7614Table::RfAlc ? 3 : 2;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // A UTF-8 byte order mark would stick to the first number and cost that row, so it is cut off,
    // on the first line only.
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    const auto begin = line.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos || line[begin] == '!') continue;
    // The comma is a decimal sign and not a separator: "1,5" becomes 1.5, and columns have to be
    // split by white space.
    for (char& c : line)
      if (c == ',') c = '.';
    const std::vector<double> v = LeadingNumbers(line);
    // The count must match exactly. For the ALC table "9e9 228 254" gives code A 228 and code B
    // 254 at 9 GHz, while the same line in a two-column file is skipped.
    if (v.size() == wanted) AddRow(model, table, v[0], v[1], wanted == 3 ? v[2] : 0);
  }
  return true;
}

// The table is emptied first so that the new row is the only one; a leftover row would bend the
// value between the two frequencies.
void SetSynt7614TableConstant(TSynt7614& model, T7614Table table, double value, double codeB) {
  ClearTable(model, table);
  AddRow(model, table, 0, value, codeB);
}

}  // namespace orbel
