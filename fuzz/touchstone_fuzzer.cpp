// Two-port Touchstone files of fixture networks, read directly, as the simulator's network
// and as the de-embedding and embedding networks of a scan range.
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "foundation/abort.h"
#include "foundation/data_folders.h"
#include "fuzz_support.h"
#include "model/fixture_network.h"
#include "model/scan_range.h"

ORBEL_FUZZ_TARGET(data, size) {
  using namespace orbel;
  const std::filesystem::path folder = GetDataFolder(DataFolder::Fixture, true);
  const auto path = fuzz::WriteInput(std::filesystem::path(folder) / "input.s2p", {data, size});

  std::vector<double> f;
  std::vector<Complex> s11, s21, s12, s22;
  const bool read = ReadTouchstone2Port(path, f, s11, s21, s12, s22);
  fuzz::Check(s11.size() == f.size() && s21.size() == f.size() && s12.size() == f.size() && s22.size() == f.size(),
              "every parameter has a value per frequency");
  fuzz::Check(read != f.empty(), "a file reads with frequencies or not at all");
  for (std::size_t i = 0; i < f.size(); ++i) {
    fuzz::Check(std::isfinite(f[i]) && (i == 0 || f[i] > f[i - 1]), "frequencies are finite and increase");
    for (const Complex& z : {s11[i], s21[i], s12[i], s22[i]})
      fuzz::Check(std::isfinite(z.re) && std::isfinite(z.im), "parameters are finite");
  }

  TFixtParam network;
  try {
    network.LoadFromFile("input");
  } catch (const EAbort&) {
  }
  std::vector<double> at = {std::numeric_limits<double>::quiet_NaN(), -1, 0, 1e9, 1e300};
  for (std::size_t i = 0; i < f.size() && i < 16; ++i) at.push_back(f[i]);
  for (double x : at) {
    Complex a, b, c, d;
    network.Interpolate(x, a, b, c, d);
  }

  TScanRange range;
  for (int port = 0; port < 2; ++port) {
    try {
      range.LoadDmbFile(port, "input");
    } catch (const EAbort&) {
    }
    try {
      range.LoadEmbFile(port, "input");
    } catch (const EAbort&) {
    }
  }
}
