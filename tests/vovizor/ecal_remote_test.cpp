// SYSTem:COMMunicate:ECAL and the module settings of SENSe:CORRection:COLLect:ECAL over the raw
// socket with an emulated module plugged while the server idles.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/data/cal_data_parts.h"
#include "link/transports/native_usb_io.h"
#include "support/link/link_test_support.h"
#include "support/link/usb_emulator_client.h"
#include "support/scoped_install.h"
#include "support/scpi/sweep_host.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/modules/module_collection.h"

namespace orbel::test {
namespace {

// The transport's plugs and unplugs rescan the modules, as the program's environment does.
class RescanningEnvironment final : public TTestEnvironment {
public:
  void RefreshCalibrationModules() override {
    if (modules) modules->RefreshModules();
  }
  TECalModuleCollection* modules = nullptr;
};

// The seam is given the address of parts, so parts is declared first; destruction in reverse order
// takes the seam away while parts still exists.
struct RemoteModuleParts {
  CalDataChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
};

// RemoteModuleParts is the first base, so its seam is in place before SweepHost and the members
// below are built, and goes only after they are destroyed.
class ECalRemote : private RemoteModuleParts, public SweepHost {
protected:
  ECalRemote() {
    TNativeUsbIO::TOptions usb;
    usb.LibraryPath = UsbEmulatorLibraryPath();
    usb.Loop = &loop;
    usb.Environment = &env;
    auto io = std::make_unique<TNativeUsbIO>(std::move(usb));
    // Taken before io is moved away: moving a unique_ptr leaves the object where it is, so the
    // deviceNumbers callback can use this pointer for as long as the transport lives.
    TNativeUsbIO* native = io.get();
    ModuleCollectionOptions options;
    options.io = std::move(io);
    options.deviceNumbers = [native] { return native->DeviceNumbers(); };
    modules = std::make_unique<TECalModuleCollection>(std::move(options));
    // Until this assignment a rescan request finds a null pointer and does nothing.
    env.modules = modules.get();
    ecal = std::make_unique<TECalFrontEnd>(*modules, &context);
    context.ecal = ecal.get();
    context.ecalModules = modules.get();
    context.engine = module.get();
  }
  ~ECalRemote() override {
    context.ecal = nullptr;
    // With this pointer null a late rescan does nothing. The front end was built on the
    // collection, so ecal is destroyed before modules.
    env.modules = nullptr;
    ecal.reset();
    modules.reset();
  }

  UsbEmulatorClient emu;
  RescanningEnvironment env;
  std::unique_ptr<TECalModuleCollection> modules;
  std::unique_ptr<TECalFrontEnd> ecal;
};

TEST_F(ECalRemote, AModulePluggedWhileTheServerIdlesIsSwitchedAndReadRemotely) {
  auto c = Client();
  EXPECT_EQ(c->Query("SYST:COMM:ECAL:READ?"), "0");
  ASSERT_TRUE(emu.plug("remote", 1, "RM000001"));
  // The test does not call RefreshModules itself; the loop has to run until the plug is noticed
  // and the environment has rescanned.
  ASSERT_TRUE(RunUntil([&] { return ecal->IsModulePresent(); }));
  ASSERT_TRUE(emu.command("temperature remote 31.5"));
  struct Row {
    std::string message, reply;
  };
  const std::string noError = "0,\"No error\"";
  // The rows run in order on one module and build on each other's state. CHEC leaves the ports at
  // CHK, and after the five refused messages IMP? 2 still answers CHK, so a refused message does
  // not change the state. The colon in ";:SYST:ERR?" returns to the root of the command tree,
  // while a plain ";IMP?" stays under ECAL.
  const std::vector<Row> rows = {
      {"SYST:COMM:ECAL:READ?", "1"},
      {"SYST:COMM:ECAL:IMP? 1;:SYST:ERR?", "UNKN;" + noError},
      {"SYST:COMM:ECAL:IMP 1,SHORT;IMP? 1;IMP? 2;:SYST:ERR?", "SHOR;SHOR;" + noError},
      {"SYST:COMM:ECAL:IMP 2,load2;IMP? 2;IMP? 1;:SYST:ERR?", "LOAD2;LOAD2;" + noError},
      {"SYST:COMM:ECAL:THRU 2,1;IMP? 1;:SYST:ERR?", "THRU;" + noError},
      {"SYST:COMM:ECAL:CHEC;IMP? 2;:SYST:ERR?", "CHK;" + noError},
      {"SYST:COMM:ECAL:TEMP:SENS?", "+3.1500000000E+01"},
      // The mended errors: ports the module lacks, equal thru ports, unknown names.
      {"SYST:COMM:ECAL:IMP 3,OPEN;:SYST:ERR?", "-221,\"Invalid port index\""},
      {"SYST:COMM:ECAL:IMP? 0;:SYST:ERR?", "-221,\"Invalid port index\""},
      {"SYST:COMM:ECAL:THRU 1,3;:SYST:ERR?", "-221,\"Invalid port index\""},
      {"SYST:COMM:ECAL:THRU 2,2;:SYST:ERR?", "-221,\"Invalid port index\""},
      {"SYST:COMM:ECAL:IMP 1,THRU;:SYST:ERR?", "-220,\"Parameter error\""},
      {"SYST:COMM:ECAL:IMP? 2;:SYST:ERR?", "CHK;" + noError},
      // The settings the VoviZor reads.
      {"SENS:CORR:COLL:ECAL:PATH 1,2;:SENS:CORR:COLL:ECAL:PATH? 1", "2"},
      {"SENS:CORR:COLL:ECAL:PATH 2,4;:SENS:CORR:COLL:ECAL:PATH? 2", "2"},
      {"SENS:CORR:COLL:ECAL:UCH CHAR2;:SENS:CORR:COLL:ECAL:UCH?", "CHAR2"},
      {"SENS:CORR:COLL:ECAL:ORI:STAT OFF;:SENS:CORR:COLL:ECAL:ORI:STAT?", "0"},
      {"SENS:CORR:COLL:ECAL:UTHR:STAT ON;:SENS:CORR:COLL:ECAL:UTHR:STAT?", "1"},
      {"SENS:CORR:COLL:ECAL:THER:COMP OFF;:SENS:CORR:COLL:ECAL:THER:COMP?;:SYST:ERR?", "0;" + noError},
  };
  for (const Row& row : rows) EXPECT_EQ(c->Query(row.message), row.reply) << row.message;
  // A refused write is an error now, and the state is forgotten.
  ASSERT_TRUE(emu.command("fault remote refuse 1"));
  EXPECT_EQ(c->Query("SYST:COMM:ECAL:IMP 1,OPEN;:SYST:ERR?"), "-200,\"Execution Error\"");
  // Port 1 was at CHK before the fault, so UNKN shows that neither the old state nor the requested
  // OPEN is kept.
  EXPECT_EQ(c->Query("SYST:COMM:ECAL:IMP? 1"), "UNKN");
  // Pulled while the server idles: the selection follows.
  ASSERT_TRUE(emu.command("unplug remote"));
  ASSERT_TRUE(RunUntil([&] { return !ecal->IsModulePresent(); }));
  // Three queries give two replies: READ? answers 0, IMP? answers nothing and queues the -241 that
  // SYST:ERR? then returns.
  EXPECT_EQ(c->Query("SYST:COMM:ECAL:READ?;IMP? 1;:SYST:ERR?"), "0;-241,\"VoviZor Module not ready\"");
}

}  // namespace
}  // namespace orbel::test
