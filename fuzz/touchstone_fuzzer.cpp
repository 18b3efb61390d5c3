// Touchstone files of any bytes through the one reader, as one- and two-port texts, as the
// simulator's fixture networks and as the de-embedding and embedding networks of a scan range.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <vector>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/numerics/numeric.h"
#include "fuzz_support.h"
#include "model/stages/fixture_network.h"
#include "model/scan_range.h"
#include "model/touchstone_read.h"

// Parses the bytes from memory once per port count and checks the shape of each result, then
// stores them as a file in the fixture folder. The file reader, the fixture network and the scan
// range all load from there, so the write comes before them. A load may refuse the input with
// EAbort, which is caught and is no failure.
ORBEL_FUZZ_TARGET(touchstone, data, size) {
  using namespace orbel;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (int ports : {1, 2}) {
    std::istringstream in(bytes);
    const TTouchstoneData d = ReadTouchstoneText(in, ports);
    const std::size_t n = d.Frequencies.size();
    fuzz::Check(d.S11.size() == n, "S11 has a value per frequency");
    fuzz::Check(ports == 1 ? d.S21.empty() && d.S12.empty() && d.S22.empty()
                           : d.S21.size() == n && d.S12.size() == n && d.S22.size() == n,
                "the other parameters have a value per frequency, or none for one port");
    // The count asked for comes back only with rows: a two-port read without a row must report 0,
    // not 2.
    fuzz::Check(d.Ports == (n ? ports : 0), "the port count tells whether rows were read");
    fuzz::Check(d.ReferenceImpedance >= 0.001 && d.ReferenceImpedance <= 1000, "the impedance is within its range");
    for (std::size_t i = 1; i < n; ++i)
      fuzz::Check(!IsSameDouble(d.Frequencies[i], d.Frequencies[i - 1]), "a repeated frequency keeps one row");
    // Each row comes from one line of the text.
    fuzz::Check(n <= static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                              std::count(bytes.begin(), bytes.end(), '\r') + 1),
                "no more rows than lines");
  }

  const std::filesystem::path folder = GetDataFolder(DataFolder::Fixture, true);
  const auto path = fuzz::WriteInput(std::filesystem::path(folder) / "input.s2p", {data, size});
  const TTouchstoneData file = ReadTouchstoneFile(path);
  std::istringstream again(bytes);
  // Read with two ports to match the ".s2p" file. A NaN frequency would fail this too, as NaN
  // never equals itself.
  fuzz::Check(file.Frequencies == ReadTouchstoneText(again, 2).Frequencies, "the file reads as its text");

  TFixtParam network;
  try {
    network.LoadFromFile("input");
  } catch (const EAbort&) {
  }
  // Also reached after a refused load, so whatever the network then holds must pass; an empty one
  // does.
  const std::vector<double>& f = network.Frequencies;
  for (std::size_t i = 0; i < f.size(); ++i) {
    fuzz::Check(std::isfinite(f[i]) && (i == 0 || f[i] > f[i - 1]), "network frequencies are finite and increase");
    for (const Complex& z : {network.S11[i], network.S21[i], network.S12[i], network.S22[i]})
      fuzz::Check(std::isfinite(Norm(z)), "network parameters are finite");
  }
  // Five awkward points and up to 16 of the network's own, 21 at most; the results are not
  // checked.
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
    // A try of its own, so that a refused de-embedding load does not skip the embedding load of
    // the same port.
    try {
      range.LoadEmbFile(port, "input");
    } catch (const EAbort&) {
    }
  }
}
