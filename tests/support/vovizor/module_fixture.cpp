/*
 * Runs a module collection on the emulated USB library with time under the test's control.
 * MakeCollection stacks a forwarding transport on the native one: control requests pass the
 * fixture's hook on their way down, the other calls go straight through. Pauses advance the
 * fixture's loop clock, which ElapsedSeconds reads. Hook and loop are held by reference, so a
 * collection must be destroyed before its fixture.
 */
#include "support/vovizor/module_fixture.h"

#include <chrono>

#include "link/transports/native_usb_io.h"

namespace orbel::test {
namespace {

// The native transport with a look at every control request first.
class HookedUsbIO final : public TAbstractUsbIO {
public:
  // Holding the hook by reference lets a test set, swap or clear it after the collection is built.
  HookedUsbIO(std::unique_ptr<TNativeUsbIO> io, std::function<void(const ModuleRequest&)>& hook)
      : io_(std::move(io)), hook_(hook) {}
  bool Open(int& handle, const std::string& name, bool first) override { return io_->Open(handle, name, first); }
  void Close(int handle) override { io_->Close(handle); }
  bool IsDeviceReady(int handle) override { return io_->IsDeviceReady(handle); }
  TBulkWriteResult BulkWrite(int handle, const void* buffer, std::size_t count) override {
    return io_->BulkWrite(handle, buffer, count);
  }
  bool BulkRead(int handle, void* buffer, std::size_t capacity, std::size_t& received) override {
    return io_->BulkRead(handle, buffer, capacity, received);
  }
  bool ControlTransfer(int handle, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                       std::uint8_t direction, void* buffer, std::uint16_t length, int* transferred) override {
    // Calling an empty std::function would throw, hence the check. ModuleRequest is filled by
    // position, with length before direction, unlike the parameters here.
    if (hook_) hook_({request, value, index, length, direction});
    return io_->ControlTransfer(handle, request, value, index, direction, buffer, length, transferred);
  }
  bool AbortPipe(int handle, int pipe) override { return io_->AbortPipe(handle, pipe); }
  bool GetIds(int handle, std::uint16_t& vendor, std::uint16_t& product, std::uint16_t& revision) override {
    return io_->GetIds(handle, vendor, product, revision);
  }
  bool WriteRam(int handle, const void* buffer, std::size_t length, std::uint16_t address) override {
    return io_->WriteRam(handle, buffer, length, address);
  }
  std::vector<int> DeviceNumbers() { return io_->DeviceNumbers(); }

private:
  std::unique_ptr<TNativeUsbIO> io_;
  std::function<void(const ModuleRequest&)>& hook_;
};

}  // namespace

ModuleCollectionFixture::ModuleCollectionFixture() : start(loop.now()) { platform::installMainLoop(&loop); }

// The loop is a member and dies right after this body, so the installed pointer is cleared first.
ModuleCollectionFixture::~ModuleCollectionFixture() { platform::installMainLoop(nullptr); }

std::unique_ptr<TECalModuleCollection> ModuleCollectionFixture::MakeCollection(ECalFormPresenter* forms) {
  TNativeUsbIO::TOptions o;
  o.LibraryPath = UsbEmulatorLibraryPath();
  auto io = std::make_unique<HookedUsbIO>(std::make_unique<TNativeUsbIO>(std::move(o)), hook);
  // The move below hands over ownership but keeps the address, so this pointer serves the lambda
  // for as long as the new owner keeps the transport.
  HookedUsbIO* hooked = io.get();
  ModuleCollectionOptions options;
  options.io = std::move(io);
  options.deviceNumbers = [hooked] { return hooked->DeviceNumbers(); };
  // Two pauses of 250 ms make ElapsedSeconds 0.5 without any real waiting.
  options.sleep = [this](int ms) { loop.advanceClock(std::chrono::milliseconds(ms)); };
  options.forms = forms;
  return std::make_unique<TECalModuleCollection>(std::move(options));
}

double ModuleCollectionFixture::ElapsedSeconds() const {
  return std::chrono::duration<double>(loop.now() - start).count();
}

// Each call overwrites the maximum but appends the position, so a test can check the whole
// sequence.
void ScriptedForms::ShowUserCharacterizationProgress(const UserCharacterizationDialog& dialog) {
  progressMaximum = dialog.ProgressMaximum();
  dialogPositions.push_back(dialog.ProgressPosition());
}

void ScriptedForms::RunCharacterizationInfo(const CharacterizationInfoForm& form) { infoForms.push_back(form); }
void ScriptedForms::ShowManageProgress(const ManageCharacterizationForm& form) {
  manageMaximum = form.progressMaximum;
  managePosition = form.progressPosition;
}

}  // namespace orbel::test
