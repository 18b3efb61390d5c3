/*
 * Answers the link's requests with the program's own services, mostly by passing them on to
 * functions of the foundation. The instance table is created at the first registration and then
 * kept, while entered_ records whether the link holds a slot at present. Registering fills that
 * record, re-entering reads it and unregistering clears it. Requests that belong to upper layers
 * go through hooks, with a fallback while a hook is not installed.
 */
#include "link/program_link_environment.h"

#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/instance/pxi_resource_name.h"
#include "foundation/files/resource_file.h"
#include "foundation/instance/running_mutex.h"
#include "foundation/waits/waits.h"
#include "platform/ipc/instance_table.h"
#include "platform/ipc/instance_table_hooks.h"

namespace orbel {
namespace {

// Wraps the foundation's mutex in the link's THeldMutex, so the link owns it through a pointer and
// gives it up by destroying the object.
class TFoundationMutex final : public THeldMutex {
public:
  explicit TFoundationMutex(TRunningMutex mutex) : mutex_(std::move(mutex)) {}

private:
  TRunningMutex mutex_;
};

}  // namespace

TProgramLinkEnvironment::TProgramLinkEnvironment() = default;
// Defined here, where AnalyzerInstanceTable is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TProgramLinkEnvironment::~TProgramLinkEnvironment() = default;

// The orbel:: is needed: without it the name would find this method and call it again without end.
void TProgramLinkEnvironment::ShowErrorBox(const std::string& text) { orbel::ShowErrorBox(text); }

void TProgramLinkEnvironment::WaitWithMessages(int milliseconds) { orbel::WaitWithMessages(milliseconds); }

std::string TProgramLinkEnvironment::Resource(std::string_view name) {
  TResourceFile file(name);
  // A missing resource and an empty one both give an empty string.
  if (!file.Exists() || file.Size() == 0) return {};
  return std::string(reinterpret_cast<const char*>(file.Data()), file.Size());
}

std::string TProgramLinkEnvironment::SystemFolder() { return GetDataFolder(DataFolder::System, true); }

bool TProgramLinkEnvironment::SaveResourceToFile(std::string_view name, const std::string& path) {
  return TResourceFile(name).SaveToFile(path);
}

std::unique_ptr<THeldMutex> TProgramLinkEnvironment::CreateRunningMutex(TRunningMutexKind kind,
                                                                        const std::string& name) {
  // Any kind other than Pxi and Demo is treated as a device.
  TRunningMutex m = kind == TRunningMutexKind::Pxi    ? orbel::CreateRunningMutex(name)
                    : kind == TRunningMutexKind::Demo ? CreateDemoRunningMutex(name)
                                                      : CreateDeviceRunningMutex(name);
  if (!m) return nullptr;
  return std::make_unique<TFoundationMutex>(std::move(m));
}

std::string TProgramLinkEnvironment::PxiResourceName() { return orbel::PxiResourceName(); }

void TProgramLinkEnvironment::RegisterAnalyzerInstance(const std::string& resource, const std::string& visa,
                                                       bool simulation) {
  if (!table_) table_ = std::make_unique<platform::AnalyzerInstanceTable>(platform::SystemInstanceTableHooks());
  table_->RegisterAnalyzerInstance(resource, visa, simulation);  // the link relies on no result
  // Kept for ReenterAnalyzerInstance, which takes the resource and simulation flag from here but
  // asks for the HiSLIP resource anew.
  entered_ = Entered{resource, simulation};
}

void TProgramLinkEnvironment::ReenterAnalyzerInstance() {
  if (!entered_ || !table_) return;
  table_->RegisterAnalyzerInstance(entered_->resource, HislipVisaResource(), entered_->simulation);
}

void TProgramLinkEnvironment::UnregisterAnalyzerInstance(const std::string& resource) {
  if (!table_) return;
  // The table object stays: it remembers the slot this program held, kept on reopening.
  table_->UnregisterAnalyzerInstance(resource);
  // From here on ReenterAnalyzerInstance does nothing until the next registration.
  entered_.reset();
}

std::string TProgramLinkEnvironment::HislipVisaResource() {
  return HislipVisaResourceHook ? HislipVisaResourceHook() : TLinkEnvironment::HislipVisaResource();
}

}  // namespace orbel
