/*
 * Keeps the one bench the driver entry points share: the attached sensors, the power source, the
 * faults, the open sessions and the call log. Text commands, from a direct call or the control
 * file, go through CommandLocked, which changes that state. A reading goes the other way:
 * ReadingText takes the override or asks PowerWatts, which draws on the module, the table or the
 * floor. Apart from Command and CallLog, which lock for themselves, the methods that touch this
 * state expect the caller to hold the mutex.
 */
#include "platform/powersensor/emulator/sensor_bench.h"

#include "platform/fpga/emulator_control.h"
#include "platform/fpga/nifpga_library.h"
#include "platform/powersensor/emulator_control.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orbel::platform::powersensor::emu {

namespace {

constexpr std::size_t kControlFileLimit = 64 * 1024;
// The fault command refuses names outside this list, so a misspelt fault fails at once instead of
// having no effect.
const char* const kFaultNames[] = {"refuse-setup", "no-ladybug-count", "server-fail", "zero-fail"};

// 30 dBm gives 1 W, and the default floor of -90 dBm gives 1e-12 W.
double DbmToWatts(double dbm) { return std::pow(10.0, dbm / 10.0) * 1e-3; }

// A whole decimal number (no trailing text), finite.
std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it can't use, so "12x" leaves end short of the text and is
  // refused. Infinity, also from overflow, and NaN are refused too.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Goes through Number, so "1e3" is accepted as 1000 while "2.5" is not. The limit of 1e9 keeps the
// cast within the range of int.
std::optional<int> Integer(const std::string& text) {
  const auto v = Number(text);
  if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e9) return std::nullopt;
  return static_cast<int>(*v);
}

// The rest of the line after the first n words.
std::string Rest(const std::string& line, int words) {
  // Unlike the split into words, this keeps the spaces inside the remainder: "nrpz A  B" after one
  // word gives "A  B".
  std::size_t pos = 0;
  for (int i = 0; i < words; ++i) {
    pos = line.find_first_not_of(' ', pos);
    if (pos == std::string::npos) return {};
    pos = line.find(' ', pos);
    if (pos == std::string::npos) return {};
  }
  pos = line.find_first_not_of(' ', pos);
  return pos == std::string::npos ? std::string() : line.substr(pos);
}

std::string Field(const std::string& text, int index) {
  std::stringstream in(text);
  std::string item;
  for (int i = 0; i <= index; ++i)
    if (!std::getline(in, item, ',')) return {};
  return item;
}

// The port power of the module library the process already holds; never loads it.
std::optional<std::pair<double, double>> ModulePortPower(const std::string& resource, int port) {
  const char* path = std::getenv(fpga::kNiFpgaLibraryEnv);
  if (!path || !*path) return std::nullopt;
  // RTLD_NOLOAD gives a handle only if the library is already loaded. Loading it here would create
  // a second source of state that nobody drives.
  void* handle = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return std::nullopt;
  auto fn = reinterpret_cast<fpga::OrbelFpgaEmuPortPowerFn>(::dlsym(handle, fpga::kEmuPortPowerName));
  double watts = 0.0, frequency = 0.0;
  const bool driven = fn && fn(resource.c_str(), port, &watts, &frequency) == 0;
  ::dlclose(handle);  // drops the reference RTLD_NOLOAD took
  if (!driven) return std::nullopt;
  return std::make_pair(watts, frequency);
}

}  // namespace

SensorBench& SensorBench::Instance() {
  static SensorBench bench;
  return bench;
}

bool SensorBench::Command(const std::string& line) {
  std::lock_guard lock(mutex_);
  // The file must be applied first. A pending change picked up by a later call would reset the
  // bench and wipe out this command.
  RefreshControlFile();
  return CommandLocked(line);
}

std::string SensorBench::CallLog() {
  std::lock_guard lock(mutex_);
  return log_;
}

// Leaves the log, the open sessions and the control file's stamp alone. Clearing the stamp would
// make the next refresh apply the same file again.
void SensorBench::ResetLocked() {
  usb_.clear();
  nrvs_.clear();
  nrpzType_.reset();
  ni568x_.clear();
  ladybugCodes_.clear();
  table_.clear();
  moduleResource_.clear();
  modulePort_ = 0;
  floorDbm_ = -90.0;
  completePolls_ = 0;
  reply_.reset();
  faults_.clear();
}

// Each branch checks its arguments before it stores anything, so a refused command leaves the
// bench as it was.
bool SensorBench::CommandLocked(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  std::stringstream in(line);
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  if (w.empty()) return false;
  const std::string& verb = w[0];
  if (verb == "reset" && w.size() == 1) {
    ResetLocked();
    return true;
  }
  if (verb == "log" && w.size() == 2 && w[1] == "clear") {
    log_.clear();
    return true;
  }
  if (verb == "usb" && w.size() >= 3) {
    UsbSensor s{w[1], Rest(line, 2), {}, false};
    s.model = Field(s.idn, 1);
    // The model decides the unit of the readings: one that starts with "NRP" reads in watts,
    // others in dBm.
    s.watts = s.model.rfind("NRP", 0) == 0;
    usb_.push_back(std::move(s));
    return true;
  }
  if (verb == "nrvs" && w.size() >= 4) {
    const auto board = Integer(w[1]);
    const auto address = Integer(w[2]);
    if (!board || !address) return false;
    nrvs_[{*board, *address}] = Rest(line, 3);
    return true;
  }
  if (verb == "nrpz" && w.size() >= 2) {
    nrpzType_ = Rest(line, 1);
    return true;
  }
  if (verb == "ni568x" && w.size() >= 3) {
    ni568x_[w[1]] = Rest(line, 2);
    return true;
  }
  if (verb == "ladybug" && w.size() >= 2) {
    // Collected aside first, so a bad code further along the line keeps the old list whole.
    std::vector<std::int32_t> codes;
    if (!(w.size() == 2 && w[1] == "none")) {
      for (std::size_t i = 1; i < w.size(); ++i) {
        const auto code = Integer(w[i]);
        if (!code) return false;
        codes.push_back(*code);
      }
    }
    ladybugCodes_ = std::move(codes);
    return true;
  }
  if (verb == "source" && w.size() >= 2) {
    if (w[1] == "module" && w.size() == 4 && (w[3] == "port1" || w[3] == "port2")) {
      moduleResource_ = w[2];
      // A port other than 0 makes PowerWatts use the module, so choosing a table has to set it
      // back to 0.
      modulePort_ = w[3] == "port1" ? 1 : 2;
      table_.clear();
      return true;
    }
    // Pairs after two leading words make an even count, as in "source table 1e9 -20 2e9 -30" with
    // six words.
    if (w[1] == "table" && w.size() >= 4 && w.size() % 2 == 0) {
      std::vector<std::pair<double, double>> table;
      for (std::size_t i = 2; i < w.size(); i += 2) {
        const auto f = Number(w[i]);
        const auto p = Number(w[i + 1]);
        // Frequencies must rise strictly. PowerWatts relies on this order to find its segment and
        // divides by the difference between neighbours.
        if (!f || !p || (!table.empty() && !(*f > table.back().first))) return false;
        table.emplace_back(*f, *p);
      }
      table_ = std::move(table);
      modulePort_ = 0;
      return true;
    }
    return false;
  }
  if (verb == "floor" && w.size() == 2) {
    const auto p = Number(w[1]);
    if (!p) return false;
    floorDbm_ = *p;
    return true;
  }
  if (verb == "complete" && w.size() == 2) {
    if (w[1] == "never") completePolls_ = -1;
    else if (w[1] == "fail") completePolls_ = -2;
    else {
      const auto n = Integer(w[1]);
      if (!n || *n < 0) return false;
      completePolls_ = *n;
    }
    return true;
  }
  if (verb == "reply" && w.size() >= 2) {
    if (w.size() == 2 && w[1] == "off") reply_.reset();
    else reply_ = Rest(line, 1);
    return true;
  }
  if (verb == "fault" && w.size() == 3 && (w[2] == "on" || w[2] == "off")) {
    if (std::find(std::begin(kFaultNames), std::end(kFaultNames), w[1]) == std::end(kFaultNames)) return false;
    faults_[w[1]] = w[2] == "on";
    return true;
  }
  return false;
}

void SensorBench::RefreshControlFile() {
  const char* path = std::getenv(kPowerSensorEmuControlFileEnv);
  if (!path || !*path) return;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // An unreadable or oversized file changes nothing, and the bench keeps its last state.
  if (ec || size > kControlFileLimit) return;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return;
  const std::string stamp = std::to_string(time.time_since_epoch().count()) + "/" + std::to_string(size);
  if (stamp == controlStamp_) return;
  controlStamp_ = stamp;
  std::ifstream in(path, std::ios::binary);
  // The file describes the whole bench, so settings made earlier by direct commands are dropped
  // when it changes. A line that isn't understood is skipped without a report.
  ResetLocked();
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line != "\r") CommandLocked(line);
}

std::uint32_t SensorBench::NewSession(Session session) {
  // One counter serves all kinds of session, so an id belongs to one session only, whichever
  // driver opened it.
  const std::uint32_t id = nextSession_++;
  sessions_[id] = std::move(session);
  return id;
}

// Map entries stay in place when others are added or removed, so the pointer holds until this
// session is closed.
Session* SensorBench::FindSession(std::uint32_t id) {
  const auto it = sessions_.find(id);
  return it == sessions_.end() ? nullptr : &it->second;
}

bool SensorBench::CloseSession(std::uint32_t id) {
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return false;
  if (it->second.kind == Session::Kind::ResourceManager)
    std::erase_if(sessions_, [id](const auto& s) { return s.second.resourceManager == id && s.first != id; });
  sessions_.erase(id);
  return true;
}

std::optional<std::string> SensorBench::NrvsReply(int board, int address) const {
  const auto it = nrvs_.find({board, address});
  if (it == nrvs_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> SensorBench::Ni568xModel(const std::string& resource) const {
  const auto it = ni568x_.find(resource);
  if (it == ni568x_.end()) return std::nullopt;
  return it->second;
}

double SensorBench::PowerWatts(double frequency) const {
  if (modulePort_ != 0) {
    const auto driven = ModulePortPower(moduleResource_, modulePort_);
    // An unloaded library or a port that isn't driven reads as the floor.
    return driven ? driven->first : DbmToWatts(floorDbm_);
  }
  if (table_.empty()) return DbmToWatts(floorDbm_);
  // Outside the table the nearest end applies; nothing is extrapolated. These two tests also
  // guarantee that the search below stops inside the table.
  if (frequency <= table_.front().first) return DbmToWatts(table_.front().second);
  if (frequency >= table_.back().first) return DbmToWatts(table_.back().second);
  std::size_t i = 1;
  while (frequency > table_[i].first) ++i;
  const auto [f0, p0] = table_[i - 1];
  const auto [f1, p1] = table_[i];
  // Interpolates in dBm, not watts. Between 1e9 Hz at -20 and 2e9 Hz at -30, a frequency of 1.5e9
  // gives -25 dBm, about 3.16e-6 W.
  return DbmToWatts(p0 + (p1 - p0) * (frequency - f0) / (f1 - f0));
}

std::string SensorBench::ReadingText(bool dbm, double frequency) const {
  if (reply_) return *reply_;
  const double watts = PowerWatts(frequency);
  char text[64];
  // 1e-6 W becomes "-30.000000" here and "1.000000000e-06" in watts.
  if (dbm) std::snprintf(text, sizeof text, "%.6f", 10.0 * std::log10(watts * 1e3));
  else std::snprintf(text, sizeof text, "%.9e", watts);
  return text;
}

int SensorBench::CompletionStep(int& polls) const {
  if (completePolls_ == -2) return -1;
  if (completePolls_ == -1) return 0;
  // The count is compared before it is raised. With completePolls_ at 2, polls of 0, 1 and 2 give
  // 0, 0 and 1; at 0 the first query reports done.
  return polls++ >= completePolls_ ? 1 : 0;
}

bool SensorBench::Fault(const std::string& name) const {
  const auto it = faults_.find(name);
  return it != faults_.end() && it->second;
}

}  // namespace orbel::platform::powersensor::emu
