// "Setup.dat" through every owner that reads it at start-up: the misc set-up, the hardware
// section, both servers' sections with their listen addresses, the power trip, the folder
// history and the language choice. Each owner saves what it read; the next start-up reads the
// same values again, every section no owner keeps stays as it was, a listen address is an IPv4
// address and a language file lies in the language folder.
#include <arpa/inet.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/startup/startup_options.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/files/folder_history.h"
#include "foundation/localisation/lang.h"
#include "foundation/alerts/misc_setup.h"
#include "fuzz_support.h"
#include "silent_beeper.h"
#include "link/device.h"
#include "link/hardware_settings.h"
#include "platform/poll_event_loop.h"
#include "scpi/servers/hislip_server.h"
#include "scpi/servers/socket_server.h"
#include "settings_probe.h"
#include "sweep/scanner/scanner_module.h"

namespace setup_file_fuzzer {

using namespace orbel;

const char* const kOwnedSections[] = {"MiscSetup",          "RemoteUSB",     "Hardware", "SocketSvrSetup", "HislipSvrSetup",
                                      "PowerTripAtOverload", "FolderHistory", "Language"};
constexpr TDataFolderKind kHistoryKinds[] = {DataFolder::State, DataFolder::Touchstone, DataFolder::Limit,
                                             DataFolder::CalKit, DataFolder::Csv};

bool Owned(const std::string& section) {
  for (const char* s : kOwnedSections)
    if (section == s) return true;
  return false;
}

bool IsIpv4(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// The servers stay closed: the command line switches them off, so neither opens a port.
StartupOptions ServersOff() {
  StartupOptions o;
  o.socketServerGiven = o.hislipServerGiven = true;
  return o;
}

// The owners as the program creates them at start-up, each reading "Setup.dat".
struct Owners {
  Owners() {
    socket.DataModuleCreate(ServersOff());
    hislip.DataModuleCreate(ServersOff());
  }
  TLang lang;
  TMiscSetup misc{std::make_shared<fuzz::SilentBeeper>()};
  TDevice device;
  bool deviceCreated = (CreateDeviceFromSetup(device, {}), true);  // before the engine, as at start-up
  TScannerModule scanner{device, TLinkContext{&device, nullptr, {}, {}, nullptr}};
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TSocketSvr socket{loop};
  THislipSvr hislip{loop};
};

// What the owners read, as one text; with save, each then saves as at shut-down.
std::string ReadOwners(bool save) {
  Owners o;
  std::string seen;
  const auto add = [&seen](const std::string& what, const std::string& value) { seen += what + "=" + value + "\n"; };
  add("misc", std::to_string(o.misc.BeepCompleteEnable()) + std::to_string(o.misc.BeepWarningEnable()) +
                  std::to_string(o.misc.RcvDirectAccess()));
  TFastIni hardware;
  WriteHardwareSection(hardware, o.device.CurrentSettings(), o.device.ExtenderRules());
  std::vector<std::string> lines;
  hardware.ReadSectionValues(kHardwareSection, lines);
  for (const std::string& line : lines) add("hardware", line);
  TFastIni trip;
  o.scanner.Scanner->SavePowerTrip(trip, "PowerTripAtOverload");
  add("power trip", trip.ReadString("PowerTripAtOverload", "PowerTripAtOverload", "0"));
  fuzz::Check(!o.socket.Active() && !o.hislip.Active(), "a server switched off opens no port");
  fuzz::Check(IsIpv4(o.socket.ListenAddress()) && IsIpv4(o.hislip.ListenAddress()),
              "a server listens on an IPv4 address");
  add("socket", o.socket.ListenAddress() + " " + std::to_string(o.socket.Port()));
  add("hislip", o.hislip.ListenAddress() + " " + std::to_string(o.hislip.Port()));
  std::vector<std::string> folders;
  for (TDataFolderKind kind : kHistoryKinds) {
    folders.push_back(GetHistoryFolder(kind, false));
    // The default folder comes with a "/", a remembered one as the file has it.
    std::string folder = folders.back();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    add("history " + std::to_string(kind), folder);
  }
  add("language", o.lang.Code());
  const std::string file = FindLanguageFile(o.lang.Code());
  fuzz::Check(file.empty() || std::filesystem::path(file).parent_path() ==
                                  std::filesystem::path(GetDataFolder(DataFolder::Lang, false)).parent_path(),
              "a language file lies in the language folder");
  if (!save) return seen;
  o.misc.Save();
  SaveDeviceSettings(o.device);
  o.scanner.DataModuleDestroy();
  o.socket.SaveSettings();
  o.hislip.SaveSettings();
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const std::string& folder = folders[i];
    SaveHistoryFolder(kHistoryKinds[i], folder + (folder.ends_with('/') ? "" : "/") + "file.sta");
  }
  return seen;
}

// The lines of every section that no owner keeps, by name (the last section of a name).
std::map<std::string, std::vector<std::string>> OtherSections(const std::string& text) {
  std::map<std::string, std::vector<std::string>> sections;
  const TFastIni store(GetSetupFilePath(false));
  for (const std::string& name : fuzz::SectionNames(text, 64))
    if (!Owned(name)) store.ReadSectionValues(name, sections[name]);
  return sections;
}

ORBEL_FUZZ_TARGET(setup_file, data, size) {
  std::filesystem::remove_all(GetDataRoot());
  const std::string setup = GetSetupFilePath(true);
  fuzz::WriteInput(setup, {data, size});
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto others = OtherSections(text);
  const std::string first = ReadOwners(true);
  fuzz::CheckSameText(first, ReadOwners(false), "the owners of the set-up file read back what they saved");
  fuzz::Check(OtherSections(text) == others, "the owners' saves keep the other sections");
}

}  // namespace setup_file_fuzzer
