#include "link/program_link_environment.h"

#include "foundation/data_folders.h"
#include "foundation/message_boxes.h"
#include "foundation/pxi_resource_name.h"
#include "foundation/resource_file.h"
#include "foundation/running_mutex.h"
#include "foundation/waits.h"
#include "platform/ipc/instance_table.h"
#include "platform/ipc/named_mutex.h"

#include <thread>

namespace orbel {
namespace {

class TFoundationMutex final : public THeldMutex {
public:
  explicit TFoundationMutex(TRunningMutex mutex) : mutex_(std::move(mutex)) {}

private:
  TRunningMutex mutex_;
};

platform::AnalyzerInstanceTable::Hooks TableHooks() {
  platform::AnalyzerInstanceTable::Hooks hooks;
  // The table's mutex is held only for a moment by any program: poll for it up to the time-out
  // instead of blocking the main thread without limit.
  hooks.acquire = [](const std::string& name,
                     std::chrono::milliseconds timeout) -> platform::AnalyzerInstanceTable::LockHolder {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (auto m = platform::NamedMutex::tryCreate(name)) return std::make_shared<platform::NamedMutex>(std::move(*m));
      if (std::chrono::steady_clock::now() >= deadline) return nullptr;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  hooks.isHeld = [](const std::string& lockName) { return platform::NamedMutex::isHeld(lockName); };
  return hooks;
}

}  // namespace

TProgramLinkEnvironment::TProgramLinkEnvironment() = default;
TProgramLinkEnvironment::~TProgramLinkEnvironment() = default;

void TProgramLinkEnvironment::ShowErrorBox(const std::string& text) { orbel::ShowErrorBox(text); }

void TProgramLinkEnvironment::WaitWithMessages(int milliseconds) { orbel::WaitWithMessages(milliseconds); }

std::string TProgramLinkEnvironment::Resource(std::string_view name) {
  TResourceFile file(name);
  if (!file.Exists() || file.Size() == 0) return {};
  return std::string(reinterpret_cast<const char*>(file.Data()), file.Size());
}

std::string TProgramLinkEnvironment::SystemFolder() { return GetDataFolder(DataFolder::System, true); }

bool TProgramLinkEnvironment::SaveResourceToFile(std::string_view name, const std::string& path) {
  return TResourceFile(name).SaveToFile(path);
}

std::unique_ptr<THeldMutex> TProgramLinkEnvironment::CreateRunningMutex(TRunningMutexKind kind,
                                                                        const std::string& name) {
  TRunningMutex m = kind == TRunningMutexKind::Pxi    ? orbel::CreateRunningMutex(name)
                    : kind == TRunningMutexKind::Demo ? CreateDemoRunningMutex(name)
                                                      : CreateDeviceRunningMutex(name);
  if (!m) return nullptr;
  return std::make_unique<TFoundationMutex>(std::move(m));
}

std::string TProgramLinkEnvironment::PxiResourceName() { return orbel::PxiResourceName(); }

void TProgramLinkEnvironment::RegisterAnalyzerInstance(const std::string& resource, const std::string& visa,
                                                       bool simulation) {
  if (!table_) table_ = std::make_unique<platform::AnalyzerInstanceTable>(TableHooks());
  table_->RegisterAnalyzerInstance(resource, visa, simulation);  // the link relies on no result
}

void TProgramLinkEnvironment::UnregisterAnalyzerInstance(const std::string& resource) {
  if (!table_) return;
  table_->UnregisterAnalyzerInstance(resource);
  table_.reset();
}

std::string TProgramLinkEnvironment::HislipVisaResource() {
  return HislipVisaResourceHook ? HislipVisaResourceHook() : TLinkEnvironment::HislipVisaResource();
}

}  // namespace orbel
