// The emulated module's table files (a device under test, a port's termination, a port's error
// box): a file of any bytes read as each table, directly and through the module's commands. A
// refused file leaves the table as it was; an accepted one holds finite rows in frequency
// order, one per data line.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "platform/fpga/emulator/emulated_module.h"
#include "platform/fpga/emulator/wave_model.h"

namespace emulator_tables_fuzzer {

namespace fuzz = orbel::fuzz;
using namespace orbel::platform::fpga::emu;

bool Finite(const Complex& z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

template <std::size_t N>
void CheckTable(const std::string& path, std::size_t lines) {
  FrequencyTable<N> table;
  table.rows.push_back({-1.0, {}});  // stands for what the caller held before
  if (!ReadFrequencyTable(path, table)) {
    fuzz::Check(table.rows.size() == 1 && table.rows[0].frequency == -1.0, "a refused table file changes nothing");
    return;
  }
  fuzz::Check(!table.rows.empty() && table.rows.size() <= lines, "an accepted table holds a row per data line");
  fuzz::Check(std::is_sorted(table.rows.begin(), table.rows.end(),
                             [](const auto& a, const auto& b) { return a.frequency < b.frequency; }),
              "rows are in frequency order");
  for (const auto& row : table.rows) {
    fuzz::Check(std::isfinite(row.frequency), "a row's frequency is finite");
    for (const Complex& z : row.values) fuzz::Check(Finite(z), "a row's values are finite");
  }
  // Lookups at the ends, between and beyond them, and at no number at all.
  const double last = table.rows.back().frequency, first = table.rows.front().frequency;
  for (double f : {first, last, first / 2 + last / 2, first - 1, last * 2 + 1, 0.0,
                   std::numeric_limits<double>::quiet_NaN()})
    table.at(f);
}

ORBEL_FUZZ_TARGET(emulator_tables, data, size) {
  const std::string path = fuzz::WriteInput(fuzz::DataRoot() / "emulator" / "table.txt", {data, size}).string();
  const std::size_t lines = static_cast<std::size_t>(std::count(data, data + size, '\n')) + 1;
  CheckTable<1>(path, lines);
  CheckTable<3>(path, lines);
  CheckTable<4>(path, lines);
  const int columns = TableFileColumns(path);
  fuzz::Check(columns >= 0, "a column count is never negative");

  EmulatedModule module("PXI1Slot2");
  for (const std::string& command : {"connect dut file=" + path, "connect port1=file=" + path + " port2=open",
                                     "errors port2 file=" + path})
    module.command(command);
}

}  // namespace emulator_tables_fuzzer
