/*
 * Holds the emulated USB bus of the process and keeps its devices, contexts and call log behind
 * one mutex. Text commands, from a direct call or from the watched control file, meet in
 * commandLocked, which changes a module and then queues hotplug events for the contexts or sends
 * the module's new view to the emulated PXI library. Queued events wait until handleEvents runs
 * for their context and calls the callbacks with the mutex released. Methods ending in Locked
 * expect the caller to hold the mutex, which is not recursive.
 */
#include "platform/usb/emulator/module_bus.h"

#include "platform/usb/emulator/emu_command.h"
#include "platform/fpga/emulator_control.h"
#include "platform/fpga/nifpga_library.h"
#include "platform/usb/emulator_control.h"

#include <dlfcn.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace orbel::platform::usb::emu {
namespace {

// Asks for one byte more than the limit, so a file that is too long shows itself without being
// read whole: with a limit of 65536, a 70000-byte file yields 65537 bytes and ok = false.
std::string ReadBounded(const std::string& path, std::size_t limit, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::string text(limit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  // A file shorter than the buffer ends the read with both eof and fail set, so eof counts as
  // success; a file that did not open has neither good nor eof.
  ok = in.good() || in.eof();
  if (text.size() > limit) ok = false;
  return text;
}

// The emulated PXI module's entry point, when the process has loaded it (as the program's
// FPGA layer does); a process without it sends nothing.
void ConnectNetwork(const std::string& resource, const std::vector<double>& rows) {
  const char* path = std::getenv(fpga::kNiFpgaLibraryEnv);
  if (!path || !*path || rows.empty()) return;
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so this does not
  // load it.
  void* handle = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return;
  if (auto fn = reinterpret_cast<fpga::OrbelFpgaEmuConnectNetworkFn>(::dlsym(handle, fpga::kEmuConnectNetworkName)))
    fn(resource.c_str(), rows.data(), rows.size() / 9);
  ::dlclose(handle);  // drops the reference RTLD_NOLOAD took
}

// Unlike ConnectNetwork, this also sends empty rows, as a null pointer with count 0: that is how a
// thru, an unplug or a recabling gives the port back to the device.
void ConnectInLine(const std::string& resource, int port, const std::vector<double>& rows) {
  const char* path = std::getenv(fpga::kNiFpgaLibraryEnv);
  if (!path || !*path) return;
  void* handle = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return;
  if (auto fn = reinterpret_cast<fpga::OrbelFpgaEmuConnectInLineFn>(::dlsym(handle, fpga::kEmuConnectInLineName)))
    fn(resource.c_str(), port, rows.empty() ? nullptr : rows.data(), rows.size() / 3);
  ::dlclose(handle);
}

// Needs a non-blocking descriptor, since the loop ends only when a read finds nothing more; a
// negative one is skipped.
void Drain(int fd) {
  char buffer[4096];
  while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

ModuleBus& ModuleBus::Instance() {
  static ModuleBus bus;
  return bus;
}

ModuleBus::ModuleBus() = default;

// The control file named when a context starts; once watched it stays the one.
void ModuleBus::watchControlFileLocked() {
  // The path stays empty while the variable is unset, so each new context looks again until one
  // finds it.
  if (!controlPath_.empty()) return;
  const char* path = std::getenv(kUsbEmulatorControlFileEnv);
  if (!path || !*path) return;
  controlPath_ = path;
  inotifyFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // The folder is watched, not the file, so a file created later or renamed into place is noticed
  // too. "/tmp/a/ctl" gives "/tmp/a/", and a bare "ctl" gives an empty string, hence ".".
  std::string folder = controlPath_.substr(0, controlPath_.find_last_of('/') + 1);
  if (folder.empty()) folder = ".";
  if (inotifyFd_ >= 0)
    inotify_add_watch(inotifyFd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_MODIFY);
  // Applied after the watch is set, so a write between the two steps still raises an event.
  applyControlFileLocked();
}

ModuleBus::~ModuleBus() {
  if (inotifyFd_ >= 0) close(inotifyFd_);
}

void ModuleBus::applyControlFileLocked() {
  bool ok = false;
  std::string text = ReadBounded(controlPath_, kControlFileLimit, ok);
  // Events for other files in the folder end here, because the text is unchanged. An unreadable or
  // oversized file leaves the bus as it was.
  if (!ok || text == controlText_) return;
  controlText_ = text;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    // The result is ignored, so a refused line does not stop the ones after it.
    commandLocked(text.substr(pos, end - pos));
    pos = end + 1;
  }
}

bool ModuleBus::command(const std::string& line) {
  std::lock_guard lock(mutex_);
  return commandLocked(line);
}

bool ModuleBus::commandLocked(const std::string& line) {
  const auto c = ParseEmuCommand(line);
  if (!c) return false;
  // Handled before the lookup because it names no module.
  if (c->kind == EmuCommand::Kind::LogClear) {
    log_.clear();
    return true;
  }
  // Only plugged devices match, so an id that was unplugged can be plugged again as a new device
  // while the old object stays in devices_.
  auto it = std::find_if(devices_.begin(), devices_.end(),
                         [&](const auto& d) { return d->plugged && d->module->id() == c->id; });
  libusb_device* dev = it == devices_.end() ? nullptr : it->get();
  if (c->kind == EmuCommand::Kind::Plug) {
    if (dev) return true;  // the same plug line again changes nothing
    auto added = std::make_unique<libusb_device>();
    added->module = std::make_unique<CalModule>(c->id, c->type, c->serial, c->product, c->release);
    if (!c->image.empty()) {
      bool ok = false;
      const std::string bytes = ReadBounded(c->image, ImageSizeOfType(c->type), ok);
      // The device is not on the bus yet, so a refused image leaves no trace and raises no event.
      if (!ok || !added->module->loadImage({bytes.begin(), bytes.end()})) return false;
    }
    devices_.push_back(std::move(added));
    notifyLocked(devices_.back().get(), LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED);
    return true;
  }
  // The remaining commands need a module that is plugged now.
  if (!dev) return false;
  switch (c->kind) {
    case EmuCommand::Kind::Unplug: unplugLocked(dev); break;
    case EmuCommand::Kind::Temperature:
      dev->module->setTemperature(c->temperature);
      sendViewLocked(dev);
      break;
    case EmuCommand::Kind::Standards: {
      StandardsTable table;
      // Read into a local table first, so a refused file keeps the module's former standards.
      if (!ReadStandardsFile(c->file, dev->module->type(), table)) return false;
      dev->module->setStandards(std::move(table));
      sendViewLocked(dev);
      break;
    }
    // The old port is released before setCabling replaces the resource and port number needed to
    // name it.
    case EmuCommand::Kind::Cable:
      // An in-line module moved or cabled otherwise leaves its port's thru behind.
      if (dev->module->inLinePort() != 0) ConnectInLine(dev->module->resource(), dev->module->inLinePort(), {});
      dev->module->setCabling(c->cabling, c->resource, c->inLinePort);
      sendViewLocked(dev);
      break;
    case EmuCommand::Kind::Busy: dev->module->setBusyPolls(c->count); break;
    case EmuCommand::Kind::Fault: dev->module->setFault(c->fault, c->count, c->after); break;
    default: break;
  }
  return true;
}

// The flag is cleared first because sendViewLocked reads it to build the unplugged view. A second
// call returns early, so the departure is queued once.
void ModuleBus::unplugLocked(libusb_device* dev) {
  if (!dev->plugged) return;
  dev->plugged = false;
  notifyLocked(dev, LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT);
  sendViewLocked(dev);
}

// An in-line port takes precedence over ordinary cabling; a module with neither sends nothing.
void ModuleBus::sendViewLocked(libusb_device* dev) {
  if (dev->module->inLinePort() != 0)
    ConnectInLine(dev->module->resource(), dev->module->inLinePort(), dev->module->inLineReflection(dev->plugged));
  else if (dev->module->cabled())
    ConnectNetwork(dev->module->resource(), dev->module->analyzerNetwork(dev->plugged));
}

// Queues the event per context, then adds 1 to its eventfd to wake a polling host. Two plugs
// before the host reacts leave the counter at 2 and two entries pending, and one handleEvents call
// delivers both.
void ModuleBus::notifyLocked(libusb_device* dev, libusb_hotplug_event event) {
  for (const auto& ctx : contexts_) {
    ctx->pending.emplace_back(dev, event);
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = write(ctx->eventFd, &one, sizeof one);
  }
}

std::string ModuleBus::callLog() {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const auto& line : log_) text += line + "\n";
  return text;
}

void ModuleBus::logLine(std::string line) {
  std::lock_guard lock(mutex_);
  // At 20000 lines the oldest goes, so the log keeps the latest requests.
  if (log_.size() >= kCallLogLimit) log_.pop_front();
  log_.push_back(std::move(line));
}

libusb_context* ModuleBus::newContext() {
  std::lock_guard lock(mutex_);
  watchControlFileLocked();
  auto owned = std::make_unique<libusb_context>();  // released by libusb_exit
  libusb_context* ctx = owned.get();
  ctx->eventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ctx->pollfds[0] = {ctx->eventFd, POLLIN};
  // The list has three zeroed slots for at most two entries, so it stays null-terminated as
  // libusb_get_pollfds callers expect.
  ctx->pollList[0] = &ctx->pollfds[0];
  if (inotifyFd_ >= 0) {
    // The contexts share this descriptor. Whichever handles events first applies the file, and the
    // others are woken through their own eventfd by notifyLocked.
    ctx->pollfds[1] = {inotifyFd_, POLLIN};
    ctx->pollList[1] = &ctx->pollfds[1];
  }
  contexts_.push_back(std::move(owned));
  return ctx;
}

void ModuleBus::deleteContext(libusb_context* ctx) {
  std::lock_guard lock(mutex_);
  // Looked up by address before any use, so an unknown or already deleted context is ignored.
  auto it = std::find_if(contexts_.begin(), contexts_.end(), [&](const auto& c) { return c.get() == ctx; });
  if (it == contexts_.end()) return;
  if (ctx->eventFd >= 0) close(ctx->eventFd);
  contexts_.erase(it);
}

std::vector<libusb_device*> ModuleBus::devices() {
  std::lock_guard lock(mutex_);
  std::vector<libusb_device*> list;
  for (const auto& d : devices_)
    if (d->plugged) list.push_back(d.get());
  return list;
}

bool ModuleBus::plugged(libusb_device* dev) {
  std::lock_guard lock(mutex_);
  return dev->plugged;
}

// Also works after an unplug, as handleEvents needs the ids for a departure. Two-byte fields are
// little-endian: bytes 0x34, 0x12 give 0x1234. Fields not set here stay 0.
libusb_device_descriptor ModuleBus::descriptor(libusb_device* dev) {
  std::lock_guard lock(mutex_);
  const auto bytes = dev->module->deviceDescriptor();
  libusb_device_descriptor d{};
  d.bLength = bytes[0];
  d.bDescriptorType = bytes[1];
  d.bcdUSB = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
  d.bDeviceClass = bytes[4];
  d.bMaxPacketSize0 = bytes[7];
  d.idVendor = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
  d.idProduct = static_cast<std::uint16_t>(bytes[10] | bytes[11] << 8);
  d.bcdDevice = static_cast<std::uint16_t>(bytes[12] | bytes[13] << 8);
  d.bNumConfigurations = bytes[17];
  return d;
}

int ModuleBus::addCallback(libusb_context* ctx, HotplugEntry entry) {
  std::lock_guard lock(mutex_);
  // Handles count up from 1 per context and are not reused after a removal.
  entry.handle = ctx->nextHandle++;
  ctx->callbacks.push_back(entry);
  return entry.handle;
}

void ModuleBus::removeCallback(libusb_context* ctx, int handle) {
  std::lock_guard lock(mutex_);
  auto& cbs = ctx->callbacks;
  cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [&](const auto& c) { return c.handle == handle; }), cbs.end());
}

int ModuleBus::control(libusb_device* dev, const Setup& setup, std::uint8_t* data) {
  std::lock_guard lock(mutex_);
  if (!dev->plugged) return LIBUSB_ERROR_NO_DEVICE;
  std::string line;
  const Answer answer = dev->module->control(setup, data, line);
  // Appended by hand because logLine would lock the mutex a second time.
  if (log_.size() >= kCallLogLimit) log_.pop_front();
  log_.push_back(std::move(line));
  // unplugLocked sends the view itself, so a switch in the same answer needs no second send.
  if (answer.unplugged) unplugLocked(dev);
  else if (answer.switched) sendViewLocked(dev);
  return answer.result;
}

void ModuleBus::handleEvents(libusb_context* ctx) {
  std::vector<std::pair<libusb_device*, libusb_hotplug_event>> events;
  std::vector<HotplugEntry> callbacks;
  {
    std::lock_guard lock(mutex_);
    if (inotifyFd_ >= 0) {
      char buffer[4096];
      // One read tells whether anything changed; the rest is drained so that a burst of events
      // applies the file once.
      if (read(inotifyFd_, buffer, sizeof buffer) > 0) {
        Drain(inotifyFd_);
        applyControlFileLocked();
      }
    }
    // Comes after the control file is applied, so plugs it just caused are delivered in this same
    // pass.
    Drain(ctx->eventFd);
    events.assign(ctx->pending.begin(), ctx->pending.end());
    ctx->pending.clear();
    // A copy, so a callback may add or remove registrations; the change counts from the next call.
    callbacks = ctx->callbacks;
  }
  // Called without the lock: a callback may come back into the library.
  for (const auto& [dev, event] : events) {
    const auto d = descriptor(dev);
    for (const auto& cb : callbacks) {
      // The registered events are a bit mask: one for arrivals only (1) skips a departure (2).
      if (!(cb.events & event)) continue;
      if (cb.vendor != LIBUSB_HOTPLUG_MATCH_ANY && cb.vendor != d.idVendor) continue;
      if (cb.product != LIBUSB_HOTPLUG_MATCH_ANY && cb.product != d.idProduct) continue;
      cb.fn(ctx, dev, event, cb.user);
    }
  }
}

}  // namespace orbel::platform::usb::emu
