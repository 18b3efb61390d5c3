#include "powertools/power_tools.h"

#include "foundation/files/data_folders.h"
#include "foundation/files/resource_file.h"
#include "foundation/instance/running_mutex.h"
#include "link/transports/firmware_upload.h"
#include "link/transports/pxi_fpga_steps.h"
#include "platform/fpga/analyzer_module.h"
#include "powertools/bitfile_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orbel {

namespace fpga = platform::fpga;

namespace {

// One opened module's action; false when it failed (its message is printed).
using TModuleAction = std::function<bool(const fpga::NiFpgaEntryPoints& api, fpga::Session session,
                                         fpga::Status openStatus, const std::string& name)>;

struct TToolSteps {
  const char* banner;
  const char* signature;
  unsigned finalWaitMs;
  TModuleAction action;
};

bool MakeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

// The common steps of both tools around their action.
int RunPowerTool(TPowerToolWorld& world, const TToolSteps& steps) {
  world.out(steps.banner);
  std::string folder = ApplicationDataFolder();
  if (folder.empty() || !MakeFolder(folder)) {
    world.out("\nCannot find CSIDL_COMMON_APPDATA directory");
    world.sleep(kWorkingFolderFailureWaitMs);
    return -1;
  }
  if (folder.back() != '/') folder += '/';
  folder += kPowerToolFolder;
  if (!MakeFolder(folder)) {
    world.out("\nCannot create directory: " + folder);
    world.sleep(kWorkingFolderFailureWaitMs);
    return -1;
  }

  bool failed = false;
  if (const fpga::NiFpgaEntryPoints* api = world.loadFpga(); !api) {
    world.out("\nError loading dynamic link library: NiFpga.dll");
    failed = true;
  } else {
    world.out("\nSearching for ZEL PXI VNA modules...");
    std::vector<platform::PxiModuleInfo> modules(kPowerToolModuleLimit);
    int count = 0;
    const bool found = world.findModules(modules.data(), kPowerToolModuleLimit, count, IsModuleRunning);
    if (!found || count <= 0) {
      world.out("\nNo ZEL PXI VNA modules found");
      failed = !found;
      count = 0;
    } else {
      world.out("\n" + std::to_string(count) + " ZEL PXI VNA module(s) found");
    }
    // The locks of the modules worked on, held until the tool ends.
    std::vector<platform::NamedMutex> held;
    for (int i = 0; i < count && i < kPowerToolModuleLimit; ++i) {
      const std::string name = platform::ModuleName(modules[static_cast<std::size_t>(i)]);
      TRunningMutex lock;
      if (!modules[static_cast<std::size_t>(i)].running) lock = CreateRunningMutex(name);
      if (!lock) {
        world.out("\n" + name + ": module already running");
        continue;
      }
      held.push_back(std::move(*lock));
      const TResourceFile bitfile(fpga::kMainBitfile, world.resources);
      fpga::Session session = 0;
      const fpga::Status opened =
          OpenWrittenBitfile(*api, WriteFreshBitfile(folder, bitfile), steps.signature, name, session);
      if (fpga::IsError(opened)) {
        world.out("\n" + name + ": error open module");
        failed = true;
        continue;
      }
      if (!steps.action(*api, session, opened, name)) failed = true;
    }
  }
  world.sleep(steps.finalWaitMs);
  return failed ? 1 : 0;
}

// The DSP firmware of the resource table; nothing when it is missing, empty, malformed or too
// long for the offsets.
std::optional<std::vector<std::uint8_t>> DspFirmware(std::span<const resources::ResourceEntry> table) {
  const TResourceFile resource(fpga::kDspImage, table);
  if (!resource.Exists() || resource.Size() == 0) return std::nullopt;
  auto image = DecodeDspImage(fpga::kDspImage,
                              std::string_view(reinterpret_cast<const char*>(resource.Data()), resource.Size()));
  if (!image || image->empty() || image->size() > kMaxDspImageBytes) return std::nullopt;
  return image;
}

}  // namespace

int PowerOnMain(TPowerToolWorld& world) {
  auto action = [&](const fpga::NiFpgaEntryPoints& api, fpga::Session session, fpga::Status opened,
                    const std::string& name) {
    world.out("\n" + name + ": power on");
    bool ok = !fpga::IsError(fpga::MergeStatus(opened, PowerCycleFpga(api, session, world.sleep)));
    if (ok) {
      const auto image = DspFirmware(world.resources);
      ok = image && SendDspImagePieces(*image, [&](std::uint16_t offset, const std::uint8_t* bytes,
                                                   std::uint16_t length) {
        return SendControlCommand(api, session, fpga::kRequestDspImage, offset, length, bytes, 0, length);
      });
    }
    // The session stays open: the module keeps running with its firmware.
    world.out(ok ? std::string(" - success") : "\n" + name + ": error loading firmware");
    return ok;
  };
  return RunPowerTool(world, {"ZEL PXI VNA power on utility", fpga::kMainBitfileSignature, kPowerOnFinalWaitMs,
                              action});
}

int PowerOffMain(TPowerToolWorld& world) {
  auto action = [&](const fpga::NiFpgaEntryPoints& api, fpga::Session session, fpga::Status,
                    const std::string& name) {
    world.out("\n" + name + ": power off");
    // The library resets the FPGA as the last session to it closes; the status tells nothing more.
    api.close(session, 0);
    return true;
  };
  return RunPowerTool(world, {"ZEL PXI VNA power off utility", kPowerOffBitfileSignature, kPowerOffFinalWaitMs,
                              action});
}

}  // namespace orbel
