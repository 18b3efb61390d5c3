#include "platform/fpga/emulator/module_registry.h"

#include "platform/fpga/emulator/control_lines.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orbel::platform::fpga::emu {

namespace {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Whether a module of this name exists: listed in $ORBEL_EMULATED_MODULES, or any name when
// that is unset or empty.
bool moduleExists(const std::string& name) {
  if (name.empty()) return false;
  const char* list = std::getenv(kEmulatedModulesEnv);
  if (!list || !*list) return true;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) {
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (upper(item) == upper(name)) return true;
  }
  return false;
}

}  // namespace

ModuleRegistry& ModuleRegistry::Instance() {
  static ModuleRegistry registry;
  return registry;
}

ModuleRegistry::ModuleRegistry() {
  const char* path = std::getenv(kEmulatorControlFileEnv);
  if (path && *path) watcher_ = std::thread([this, p = std::string(path)] { watchControlFile(p); });
}

ModuleRegistry::~ModuleRegistry() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  stopCv_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

EmulatedModule& ModuleRegistry::moduleLocked(const std::string& resource) {
  auto& slot = modules_[upper(resource)];
  if (!slot) {
    slot = std::make_unique<EmulatedModule>(resource);
    slot->setDecoder(decoder_, decoderContext_);
    slot->setClock(clock_, clockContext_);
    for (const auto& c : commonCommands_) slot->command(c);
    if (commonNetwork_) slot->connectNetwork(*commonNetwork_);
  }
  return *slot;
}

Status ModuleRegistry::open(const char* bitfilePath, const char* signature, const char* resource,
                            std::uint32_t attribute, Session* session) {
  if (!bitfilePath || !signature || !resource || !session) return kStatusInvalidParameter;
  if (!moduleExists(resource)) return kStatusInvalidResourceName;
  auto bitfile = ReadBitfile(bitfilePath);  // read during the call: the caller deletes it afterwards
  if (!bitfile) return kStatusBitfileReadError;
  if (upper(signature) != bitfile->signature) return kStatusSignatureMismatch;
  std::lock_guard lock(mutex_);
  EmulatedModule& module = moduleLocked(resource);
  std::uint64_t generation = 0;
  Status status = module.open(*bitfile, attribute, generation);
  if (IsError(status)) return status;
  *session = nextSession_++;
  sessions_[*session] = {&module, generation};
  return status;
}

Status ModuleRegistry::close(Session session, std::uint32_t attribute) {
  std::unique_lock lock(mutex_);
  auto it = sessions_.find(session);
  if (it == sessions_.end()) return kStatusInvalidSession;
  SessionEntry entry = it->second;
  sessions_.erase(it);
  bool last = true;
  for (const auto& [id, other] : sessions_)
    if (other.module == entry.module && other.generation == entry.generation) last = false;
  lock.unlock();
  return entry.module->close(entry.generation, last, attribute);
}

ModuleRegistry::Bound ModuleRegistry::find(Session session) {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(session);
  if (it == sessions_.end()) return {};
  return {it->second.module, it->second.generation};
}

bool ModuleRegistry::command(const std::string& resource, const std::string& line) {
  std::lock_guard lock(mutex_);
  if (!resource.empty()) return moduleLocked(resource).command(line);
  // Checked on a scratch module first, so that a bad command is neither kept nor half applied.
  EmulatedModule probe("probe");
  if (!probe.command(line)) return false;
  commonCommands_.push_back(line);
  commonNetwork_.reset();
  for (auto& [name, module] : modules_) module->command(line);
  return true;
}

std::string ModuleRegistry::callLog(const std::string& resource) {
  std::lock_guard lock(mutex_);
  auto it = modules_.find(upper(resource));
  return it == modules_.end() ? std::string() : it->second->callLog();
}

void ModuleRegistry::connectNetwork(const std::string& resource, const TwoPortTable& network) {
  std::lock_guard lock(mutex_);
  if (!resource.empty()) return moduleLocked(resource).connectNetwork(network);
  commonNetwork_ = network;
  for (auto& [name, module] : modules_) module->connectNetwork(network);
}

void ModuleRegistry::connectInLine(const std::string& resource, int port, const OnePortTable& reflection) {
  std::lock_guard lock(mutex_);
  moduleLocked(resource).connectInLine(port, reflection);
}

bool ModuleRegistry::portPower(const std::string& resource, int port, double& watts, double& frequency) {
  std::lock_guard lock(mutex_);
  auto it = modules_.find(upper(resource));
  return it != modules_.end() && it->second->portPower(port, watts, frequency);
}

void ModuleRegistry::setDecoder(OrbelFpgaEmuDecoderFn decoder, void* context) {
  std::lock_guard lock(mutex_);
  decoder_ = decoder;
  decoderContext_ = context;
  for (auto& [name, module] : modules_) module->setDecoder(decoder, context);
}

void ModuleRegistry::setClock(OrbelFpgaEmuClockFn clock, void* context) {
  std::lock_guard lock(mutex_);
  clock_ = clock;
  clockContext_ = context;
  for (auto& [name, module] : modules_) module->setClock(clock, context);
}

void ModuleRegistry::clockMoved() {
  std::lock_guard lock(mutex_);
  for (auto& [name, module] : modules_) module->clockMoved();
}

double ModuleRegistry::heldStamp() {
  std::lock_guard lock(mutex_);
  double earliest = -1;
  for (auto& [name, module] : modules_) {
    const double s = module->heldStamp();
    if (s >= 0 && (earliest < 0 || s < earliest)) earliest = s;
  }
  return earliest;
}

EmuActivity ModuleRegistry::activity(const std::string& resource) {
  std::lock_guard lock(mutex_);
  if (!resource.empty()) {
    auto it = modules_.find(upper(resource));
    return it != modules_.end() ? it->second->activity() : kEmuSettled;
  }
  EmuActivity busiest = kEmuSettled;
  for (auto& [name, module] : modules_) {
    const EmuActivity a = module->activity();
    if (a == kEmuBusy) return a;
    if (a == kEmuWriterHeld) busiest = a;
  }
  return busiest;
}

// Applies the control file whenever its time stamp or size changes; its lines are commands for
// every module ("<resource>: <command>" addresses one).
void ModuleRegistry::watchControlFile(std::string path) {
  std::filesystem::file_time_type lastTime{};
  std::uintmax_t lastSize = std::uintmax_t(-1);
  std::unique_lock lock(mutex_);
  while (!stop_) {
    lock.unlock();
    std::error_code ec;
    auto time = std::filesystem::last_write_time(path, ec);
    auto size = ec ? 0 : std::filesystem::file_size(path, ec);
    std::string text;
    if (!ec && (time != lastTime || size != lastSize) && size <= kControlFileLimit) {
      lastTime = time;
      lastSize = size;
      std::ifstream in(path, std::ios::binary);
      text.resize(kControlFileLimit + 1);
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<std::size_t>(in.gcount()));
      if (text.size() > kControlFileLimit) text.clear();  // grown since its size was taken
    }
    for (const auto& line : SplitControlText(text)) command(line.resource, line.command);
    lock.lock();
    stopCv_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; });
  }
}

}  // namespace orbel::platform::fpga::emu
