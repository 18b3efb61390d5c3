/*
 * Turns a module's standards file, switch state, temperature and cabling into the rows of numbers
 * that describe what an analyzer port sees. ReadStandardsFile builds a StandardsTable once; later
 * calls map the type, port and state to a block index, and BlockValue fetches that block and
 * applies the temperature drift. A block index of -1 stands for a standard the type lacks and ends
 * as a zero reflection or as no rows. The functions keep no state between calls, so the result
 * depends only on the arguments.
 */
#include "platform/usb/emulator/module_standards.h"

#include <charconv>
#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>

namespace orbel::platform::usb::emu {
namespace {

// The open2 flag also decides the block count of a two-port type; load2 is consulted for two-port
// types only.
struct TypeShape {
  int ports;
  bool load2, open2;
};

// Ports and second standards of types 0..19, as the modules are built.
constexpr std::array<TypeShape, 20> kShapes{{
    {2, false, false}, {2, true, true},   {2, false, false}, {2, false, true},  {4, false, false},
    {4, false, true},  {2, true, true},   {2, false, false}, {4, false, true},  {4, false, false},
    {2, false, false}, {2, true, true},   {2, false, false}, {2, true, true},   {2, false, false},
    {2, false, false}, {2, false, false}, {2, false, true},  {2, true, true},   {2, false, false},
}};
constexpr int kInLineType = 16;

// What each port A..D shows in states 0..25: Short, Open, Load, l load2, o open2, Thru, Check,
// Unknown.
constexpr std::array<const char*, 26> kStates{{
    "SSSS", "OOOO", "LLLL", "TTUU", "LSSS", "SLSS", "CCCC", "llll", "oooo", "SSLS", "SSSL", "TUTU", "TUUT",
    "UTTU", "UTUT", "UUTT", "oSSS", "SoSS", "oLLL", "LoLL", "OLLL", "LOLL", "Llll", "lLll", "lOll", "Olll",
}};

// State 3 ("TTUU") shows T at port 0 and U at port 2. A state outside the table shows U, which has
// no block. The port must be 0..3, as it is not checked.
char Shows(int state, int port) {
  return state >= 0 && state < static_cast<int>(kStates.size()) ? kStates[static_cast<std::size_t>(state)][port] : 'U';
}

// The block of a one-port standard at module port p; -1 where the type has none.
int ReflectionBlock(int type, int p, char kind) {
  // The type indexes the table unchecked, so callers must have ruled out unknown types.
  const TypeShape& t = kShapes[static_cast<std::size_t>(type)];
  // Two-port types group by standard, then port: Short 0 and 1, Open 2 and 3, Load 4 and 5. Blocks
  // 6..13 belong to the thru and check matrices, so the second standards start at 14.
  if (t.ports == 2) {
    switch (kind) {
      case 'S': return p;
      case 'O': return p + 2;
      case 'L': return p + 4;
      case 'l': return t.load2 ? p + 14 : -1;
      case 'o': return t.open2 ? p + 16 : -1;
      default: return -1;
    }
  }
  // Four-port types group by port, five blocks each: the Open of port C (p = 2) is block 11. The
  // four ports fill 0..19.
  switch (kind) {
    case 'S': return 5 * p;
    case 'O': return 5 * p + 1;
    case 'L': return 5 * p + 2;
    case 'o': return t.open2 ? 5 * p + 3 : -1;
    default: return -1;
  }
}

// Element (r, c) of the module's matrix in a thru state (ports i < j: S_ii, S_ji, S_ij, S_jj)
// or the check state (column order).
int MatrixBlock(int type, char kind, int r, int c, int i, int j) {
  const int ports = kShapes[static_cast<std::size_t>(type)].ports;
  // Columns come first: on a four-port type row 2, column 1 is 44 + 4 + 2 = 50, and the last
  // element is 59.
  if (kind == 'C') return type == kInLineType ? -1 : (ports == 2 ? 10 : 44) + c * ports + r;
  // Numbers the six port pairs AB, AC, AD, BC, BD, CD as 0..5, the same in either order; the
  // diagonal is filler. A thru from B to D has index 4 and so blocks 36..39.
  static constexpr int kPairIndex[4][4] = {{0, 0, 1, 2}, {0, 0, 3, 4}, {1, 3, 0, 5}, {2, 4, 5, 0}};
  const int base = ports == 2 ? 6 : 20 + 4 * kPairIndex[i][j];
  if (r == i && c == i) return base;
  if (r == j && c == i) return base + 1;
  if (r == i && c == j) return base + 2;
  return base + 3;
}

// The value of a block at a row, drifted by its coefficients; a drift beyond the doubles shows
// a match rather than a table the PXI module refuses.
std::complex<double> BlockValue(const StandardsTable* table, std::size_t row, int block, double temperature) {
  // No table or no such block gives 0, a perfect match.
  if (!table || block < 0 || block >= table->blocks) return {};
  const double drift = temperature - table->referenceTemperature;
  // Values lie row by row: with 14 blocks, block 5 of row 2 is at 2 * 14 + 5 = 33.
  const StandardValue& v = table->values[row * static_cast<std::size_t>(table->blocks) + static_cast<std::size_t>(block)];
  // The dB drift scales amplitude, hence the division by 20: 0.01 dB per degree at 20 degrees
  // above the reference is 0.2 dB, a factor of about 1.023. The phase drift is first folded into
  // -180..180 degrees, so 370 turns by 10.
  const auto drifted = v.value * std::pow(10.0, v.dBPerDegree * drift / 20) *
                       std::polar(1.0, std::remainder(v.degreesPerDegree * drift, 360.0) * std::numbers::pi / 180);
  return std::isfinite(drifted.real()) && std::isfinite(drifted.imag()) ? drifted : std::complex<double>{};
}

// Spaces, tabs, carriage returns and commas separate numbers in any mix. Anything from_chars can't
// read refuses the line, including a leading "+" or a trailing word; "inf" and "nan" parse but are
// refused as not finite.
bool ParseLine(std::string_view line, std::vector<double>& numbers) {
  numbers.clear();
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r' || line[pos] == ','))
      ++pos;
    if (pos >= line.size()) break;
    double x = 0;
    const auto r = std::from_chars(line.data() + pos, line.data() + line.size(), x);
    if (r.ec != std::errc() || !std::isfinite(x)) return false;
    numbers.push_back(x);
    pos = static_cast<std::size_t>(r.ptr - line.data());
  }
  return true;
}

}  // namespace

int StandardsBlockCount(int type) {
  if (type < 0 || type >= static_cast<int>(kShapes.size())) return 0;
  // Tested before the shape, which would give this two-port type 14; without a check matrix it has
  // 6 reflections and 4 thru blocks.
  if (type == kInLineType) return 10;
  const TypeShape& t = kShapes[static_cast<std::size_t>(type)];
  // Four ports: 20 per-port blocks, 6 pairs of 4 and 16 check blocks make 60. Two ports: 6
  // reflections, 4 thru and 4 check blocks make 14, and 18 leaves room for both second standards.
  return t.ports == 4 ? 60 : t.open2 ? 18 : 14;
}

bool ReadStandardsFile(const std::string& path, int type, StandardsTable& out) {
  const int blocks = StandardsBlockCount(type);
  std::ifstream in(path, std::ios::binary);
  if (blocks == 0 || !in) return false;
  // One byte over the limit, so an oversized file can be told from one that just fits.
  std::string text(kStandardsFileLimit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kStandardsFileLimit) return false;
  // Filled locally and moved to out only at the end, so a refusal on any line leaves the caller's
  // table unchanged.
  StandardsTable t;
  t.blocks = blocks;
  bool haveReference = false;
  std::vector<double> numbers;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '!' || line[first] == '#') continue;
    if (!ParseLine(line, numbers)) return false;
    if (!haveReference) {
      if (numbers.size() != 1) return false;
      t.referenceTemperature = numbers[0];
      haveReference = true;
      continue;
    }
    // A row is a frequency plus four numbers per block: 57 for 14 blocks, 241 for 60.
    if (numbers.size() != 1 + 4 * static_cast<std::size_t>(blocks) || t.frequencies.size() >= kStandardsRowLimit)
      return false;
    // Strictly increasing, so a repeated frequency is refused too.
    if (!t.frequencies.empty() && !(numbers[0] > t.frequencies.back())) return false;
    t.frequencies.push_back(numbers[0]);
    for (int k = 0; k < blocks; ++k) {
      const double* v = numbers.data() + 1 + 4 * k;
      t.values.push_back({{v[0], v[1]}, v[2], v[3]});
    }
  }
  if (t.frequencies.empty()) return false;
  out = std::move(t);
  return true;
}

std::vector<double> AnalyzerNetwork(int type, int state, const StandardsTable* table, const Cabling& cabling,
                                    double temperature, bool plugged) {
  // An unknown type gets 0 ports, so nothing counts as cabled and the rows show a match; this also
  // keeps the type from indexing kShapes further down.
  const bool known = type >= 0 && type < static_cast<int>(kShapes.size());
  const int ports = known ? kShapes[static_cast<std::size_t>(type)].ports : 0;
  // The module port at analyzer port 1 and 2.
  std::array<int, 2> at{-1, -1};
  // Inverts the cabling: {2, 0, 1, 0} gives at = {2, 0}, port C at analyzer port 1 and port A at
  // 2.
  for (int m = 0; m < ports; ++m)
    if (cabling[static_cast<std::size_t>(m)] == 1 || cabling[static_cast<std::size_t>(m)] == 2)
      at[static_cast<std::size_t>(cabling[static_cast<std::size_t>(m)] - 1)] = m;
  // The thru's two ports in a thru state.
  int thruI = -1, thruJ = -1;
  // The first T becomes thruI and the next thruJ, so i < j holds for MatrixBlock. State 11
  // ("TUTU") gives 0 and 2 on a four-port type.
  for (int m = 0; m < ports; ++m)
    if (Shows(state, m) == 'T') (thruI < 0 ? thruI : thruJ) = m;

  const std::size_t rows = table ? table->frequencies.size() : 1;
  std::vector<double> out;
  out.reserve(rows * 9);
  for (std::size_t row = 0; row < rows; ++row) {
    auto value = [&](int block) { return BlockValue(table, row, block, temperature); };
    // S[a][b]: received at analyzer port a, sourced at b.
    std::complex<double> s[2][2] = {};
    // An unplugged module skips the loop but still yields rows of zeros, so the analyzer is told
    // of a match instead of keeping the former view.
    for (int a = 0; a < 2 && plugged; ++a)
      for (int b = 0; b < 2; ++b) {
        const int ma = at[static_cast<std::size_t>(a)], mb = at[static_cast<std::size_t>(b)];
        if (ma < 0 || mb < 0) continue;
        const char ka = Shows(state, ma), kb = Shows(state, mb);
        // One-port standards fill the diagonal only. A thru or check entry comes from the matrix
        // and needs both ends in the same kind, so a thru with one end cabled keeps its own
        // reflection and has no transmission.
        if (a == b && ka != 'T' && ka != 'C') s[a][b] = value(ReflectionBlock(type, ma, ka));
        else if (ka == kb && (ka == 'T' || ka == 'C')) s[a][b] = value(MatrixBlock(type, ka, ma, mb, thruI, thruJ));
      }
    out.push_back(table ? table->frequencies[row] : 0.0);
    // Column order: S11, S21, S12, S22. With the frequency that makes nine numbers per row.
    for (const auto& v : {s[0][0], s[1][0], s[0][1], s[1][1]}) {
      out.push_back(v.real());
      out.push_back(v.imag());
    }
  }
  return out;
}

bool IsInLineType(int type) { return type == kInLineType; }

std::vector<double> InLineReflection(int type, int state, const StandardsTable* table, double temperature,
                                     bool plugged) {
  std::vector<double> out;
  constexpr int kPortB = 1;
  // State 4 ("LSSS") shows the Short at port B, and state 5 ("SLSS") shows the Load.
  const char kind = Shows(state, kPortB);
  // No rows mean that the analyzer port sees straight through, so these cases return empty instead
  // of a match.
  if (!plugged || !table || type != kInLineType || kind == 'T' || kind == 'U' || kind == 'C') return out;
  return PortStandardRows(type, kPortB, kind, table, temperature);
}

std::vector<double> PortStandardRows(int type, int port, char kind, const StandardsTable* table, double temperature) {
  std::vector<double> out;
  const bool known = type >= 0 && type < static_cast<int>(kShapes.size());
  // Checks the type and port here because ReflectionBlock does not.
  if (!table || !known || port < 0 || port >= kShapes[static_cast<std::size_t>(type)].ports) return out;
  const int block = ReflectionBlock(type, port, kind);
  if (block < 0) return out;
  for (std::size_t row = 0; row < table->frequencies.size(); ++row) {
    const std::complex<double> v = BlockValue(table, row, block, temperature);
    out.insert(out.end(), {table->frequencies[row], v.real(), v.imag()});
  }
  return out;
}

}  // namespace orbel::platform::usb::emu
