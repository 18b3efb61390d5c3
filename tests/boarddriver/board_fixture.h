#pragma once
// A driver loaded on the recording platform with one emulated board added: the function device,
// fake requests to send it, and a recording child device of the kit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boarddriver/device_extension.h"
#include "boarddriver/device_pci.h"
#include "boarddriver/fpga_child.h"
#include "boarddriver/korvex_wdm.h"
#include "platform/rio/emulator/emulated_board.h"
#include "platform/rio/kit.h"
#include "platform/rio/platform_facade.h"

namespace orbel::korvex::test {

// An IRP of the given kind on a file object of its own.
struct FakeRequest {
  explicit FakeRequest(std::uint8_t major, std::uint8_t minor = 0) {
    irp.stack.majorFunction = major;
    irp.stack.minorFunction = minor;
    irp.stack.fileObject = &file;
  }
  rio::tFileObject file;
  rio::tIrp irp;
};

// A child object of the kit that records which operation was called and completes each.
class RecordingChild : public rio::tDeviceCore {
public:
  RecordingChild(rio::tPlatform& p, rio::tKit& k, rio::tDeviceObject* device, std::vector<std::string>& calls)
      : tDeviceCore(p, k), device_(device), calls_(calls) {}
  // As the kit's children do: mark the device gone, then delete it.
  ~RecordingChild() override {
    calls_.push_back("destroyed");
    ExtensionOf(device_).childGone = 1;
    DestroyExtension(device_);
    platform().deleteDevice(device_);
  }
  rio::NtStatus plugAndPlay(rio::tRequest& r) override { return note("plugAndPlay", r); }
  rio::NtStatus power(rio::tRequest& r) override { return note("power", r); }
  rio::NtStatus deviceControl(rio::tRequest& r, std::uint32_t, void*, std::uint32_t, void*, std::uint32_t) override {
    return note("deviceControl", r);
  }
  rio::NtStatus create(rio::tRequest& r) override { return note("create", r); }
  rio::NtStatus close(rio::tRequest& r) override { return note("close", r); }
  rio::NtStatus cleanup(rio::tRequest& r) override { return note("cleanup", r); }
  rio::NtStatus read(rio::tRequest& r, void*, std::uint32_t) override { return note("read", r); }
  rio::NtStatus write(rio::tRequest& r, void*, std::uint32_t) override { return note("write", r); }

private:
  rio::NtStatus note(const char* what, rio::tRequest& r) {
    calls_.push_back(what);
    return complete(r, rio::kNtSuccess);
  }
  rio::tDeviceObject* device_;
  std::vector<std::string>& calls_;
};

class BoardFixture : public ::testing::Test {
public:
  explicit BoardFixture(rio::emu::tBoardOptions options = {}) : board(std::move(options)) {
    DriverEntry(&driver, u"\\Registry\\Machine\\System\\CurrentControlSet\\Services\\Korvex");
    physical = platform.addPhysicalDevice(board.physicalDevice());
  }
  ~BoardFixture() override {
    // Children go before their board, as the platform removes them.
    if (device && platform.exists(device) && Board().childObject()) {
      rio::tDeviceObject* fpga = Board().childObject()->device();
      ExtensionOf(fpga).childDeletable = 1;
      Send(FakeRequest(rio::IRP_MJ_PNP, rio::IRP_MN_REMOVE_DEVICE), fpga);
    }
    if (device && platform.exists(device)) Send(FakeRequest(rio::IRP_MJ_PNP, rio::IRP_MN_REMOVE_DEVICE));
    for (auto* child : children)
      if (platform.exists(child)) {
        ExtensionOf(child).childDeletable = 1;
        Send(FakeRequest(rio::IRP_MJ_PNP, rio::IRP_MN_REMOVE_DEVICE), child);
      }
    DriverUnload(&driver);
  }

  rio::NtStatus Add() {
    const rio::NtStatus s = AddDevice(&driver, physical);
    if (rio::NtSuccess(s)) device = platform.lastCreatedDevice();
    return s;
  }
  tDevicePci& Board() { return *static_cast<tDevicePci*>(ExtensionOf(device).object); }
  rio::NtStatus Send(FakeRequest&& r, rio::tDeviceObject* to = nullptr) { return Send(r, to); }
  rio::NtStatus Send(FakeRequest& r, rio::tDeviceObject* to = nullptr) {
    rio::tDeviceObject* target = to ? to : device;
    return driver.majorFunction[r.irp.stack.majorFunction](target, &r.irp);
  }
  rio::NtStatus Start() { return Send(FakeRequest(rio::IRP_MJ_PNP, rio::IRP_MN_START_DEVICE)); }
  rio::NtStatus Enumerate() {
    FakeRequest r(rio::IRP_MJ_PNP, rio::IRP_MN_QUERY_DEVICE_RELATIONS);
    r.irp.stack.relationType = rio::BusRelations;
    return Send(r);
  }

  // A child device of the kit with a recording object.
  rio::tDeviceObject* AddChild() {
    rio::tDeviceObject* child = nullptr;
    platform.createDevice(&driver, ExtensionSizeFor<RecordingChild>(), rio::FILE_DEVICE_UNKNOWN, 0, false, &child);
    tDeviceExtension& ext = ConstructExtension(child);
    ext.removeLock.initialize(kRemoveLockTag, 0, 0, rio::tRemoveLock::kSize);
    ext.isChild = 1;
    ConstructObjectInPlace<RecordingChild>(child, platform, *driver.kit, child, childCalls);
    child->flags &= ~rio::DO_DEVICE_INITIALIZING;
    children.push_back(child);
    return child;
  }

  rio::tPlatform platform;
  rio::tDriverObject driver{platform};
  rio::emu::tEmulatedBoard board;
  rio::tDeviceObject* physical = nullptr;
  rio::tDeviceObject* device = nullptr;
  std::vector<rio::tDeviceObject*> children;
  std::vector<std::string> childCalls;
};

// The fixture on a board of given options, for a test that makes several boards.
struct BoardOf : BoardFixture {
  explicit BoardOf(rio::emu::tBoardOptions options = {}) : BoardFixture(std::move(options)) {}
  void TestBody() override {}
  rio::NtStatus AddAndStart() {
    const rio::NtStatus added = Add();
    EXPECT_EQ(added, rio::kNtSuccess);
    return Start();
  }
};

}  // namespace orbel::korvex::test
