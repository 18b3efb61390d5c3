#pragma once
// What a standard measurement needs on the emulated module besides the swept channels: the
// engine installed as the program's scanner module, the channels' calibration data as
// TCalData, the kit library on the device of the swept channels, and table files for the
// module's connections and error boxes.
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "foundation/files/data_folders.h"
#include "support/calkit/table_file.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "support/temp_dir.h"
#include "sweep/scanner/scanner_module.h"

#include <memory>

namespace orbel::test {

// The swept channels with one measuring channel whose calibration data is a TCalData, the kit
// library and the engine, which the record names; the record is installed for the remote forms.
class EmulatedCalHost {
public:
  // channelParts (outliving the host), when given, make the channel in place of `parts`: a
  // test that needs the trace folder's traces gives parts that make them with a TCalData. The
  // channel has `points` points from 1 to 3 GHz.
  explicit EmulatedCalHost(const ChannelParts* channelParts = nullptr, int points = 5)
      : swept_(std::make_unique<SweptChannels>(SweepBackend::EmulatedModule)), swept(*swept_) {
    if (channelParts) partsSeam = ScopedInstall{InstallChannelParts, channelParts};
    std::filesystem::remove_all(GetDataRoot());
    TDevice::Install(&swept.device);
    kits = std::make_unique<TCalKitsDM>();
    swept.AddMeasuringChannel(points);
    module = std::make_unique<TScannerModule>(*swept.scanner);
    state.Engine = module.get();
  }
  ~EmulatedCalHost() {
    AbortRunning();
    state.Engine = nullptr;
    module.reset();
    swept_.reset();
    kits.reset();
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
  ScopedInstall partsSeam{InstallChannelParts, &parts};

private:
  std::unique_ptr<SweptChannels> swept_;

public:
  SweptChannels& swept;
  std::unique_ptr<TCalKitsDM> kits;
  std::unique_ptr<TScannerModule> module;  // lent the engine
  CalMeasureState state;
  ScopedInstall stateSeam{InstallCalMeasureState, &state};
  TempDir files;
};

}  // namespace orbel::test
