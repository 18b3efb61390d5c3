#pragma once
// What a standard measurement needs on the emulated module besides the swept channels: the
// engine installed as the program's scanner module, the channels' calibration data as
// TCalData, the kit library on the device of the swept channels, and table files for the
// module's connections and error boxes.
#include "calkit/cal_data_parts.h"
#include "calkit/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "foundation/data_folders.h"
#include "support/sweep/swept_channels.h"
#include "support/temp_dir.h"
#include "sweep/scanner_module.h"

#include <complex>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orbel::test {

// One row of a table file: a frequency and complex values.
struct TableRow {
  double frequency;
  std::vector<std::complex<double>> values;
};

inline std::filesystem::path WriteTableFile(const std::filesystem::path& path, const std::vector<TableRow>& rows) {
  std::string text = "! frequency, then real and imaginary parts\n";
  char buf[64];
  for (const TableRow& r : rows) {
    std::snprintf(buf, sizeof buf, "%.17g", r.frequency);
    text += buf;
    for (const auto& v : r.values) {
      std::snprintf(buf, sizeof buf, " %.17g %.17g", v.real(), v.imag());
      text += buf;
    }
    text += "\n";
  }
  return writeFile(path, text);
}

// The swept channels with one measuring channel whose calibration data is a TCalData, the kit
// library and the engine installed; the record is installed for the remote forms.
class EmulatedCalHost {
public:
  EmulatedCalHost() : swept_(std::make_unique<SweptChannels>(SweepBackend::EmulatedModule)), swept(*swept_) {
    std::filesystem::remove_all(GetDataRoot());
    TDevice::Install(&swept.device);
    InstallChannelParts(&parts);
    kits = std::make_unique<TCalKitsDM>();
    swept.AddMeasuringChannel(5);
    module = std::make_unique<TScannerModule>(*swept.scanner);
    InstallScannerModule(module.get());
    InstallCalMeasureState(&state);
  }
  ~EmulatedCalHost() {
    AbortRunning();
    InstallCalMeasureState(nullptr);
    InstallScannerModule(nullptr);
    module.reset();
    swept_.reset();
    kits.reset();
    InstallChannelParts(nullptr);
    TDevice::Install(nullptr);
    std::filesystem::remove_all(GetDataRoot());
  }

  TChannel& Channel() { return *swept.channels.at(0); }
  TScanRange& Range() { return swept.Range(0); }
  TCalData& Cal() { return GetTCalData(Channel()); }
  // Runs the engine until the running measurement has ended (bounded).
  bool RunMeasurement() { return swept.RunUntil([&] { return state.State == 0; }); }
  void AbortRunning() {
    if (state.State == 1) EndCalSweep(state);
  }

  CalDataChannelParts parts;

private:
  std::unique_ptr<SweptChannels> swept_;

public:
  SweptChannels& swept;
  std::unique_ptr<TCalKitsDM> kits;
  std::unique_ptr<TScannerModule> module;  // lent the engine
  CalMeasureState state;
  TempDir files;
};

}  // namespace orbel::test
