#pragma once
// The kit's child devices: a child object is a device core of its own on a device the kit
// creates for a board; the kit asks it once to describe itself, and its request operations
// complete what reaches them. Creation goes through the platform facade; the driver constructs
// the child's extension and object in place (it knows the extension's layout), the kit attaches
// the child to its board.
#include "platform/rio/device_core.h"
#include "platform/rio/interface.h"

#include <array>
#include <cstdint>
#include <string>

namespace orbel::rio {

// What the kit asks a child at its initialisation, in this order.
struct tChildDescription {
  std::u16string identifier;   // at most 128 wide characters
  std::u16string description;  // at most 64
  tGuid interfaceId;
  std::array<std::uint32_t, 3> values{};
  std::array<std::uint8_t, 2> flags{};
  std::array<std::uint8_t, 3> kitFlags{};
};

class tChildDevice : public tDeviceCore {
public:
  NtStatus plugAndPlay(tRequest& request) override { return complete(request, kNtSuccess); }
  NtStatus power(tRequest& request) override { return complete(request, kNtSuccess); }
  NtStatus deviceControl(tRequest& request, std::uint32_t, void*, std::uint32_t, void*, std::uint32_t) override {
    return complete(request, kNtNotSupported);
  }
  NtStatus create(tRequest& request) override { return complete(request, kNtSuccess); }
  NtStatus close(tRequest& request) override { return complete(request, kNtSuccess); }
  NtStatus cleanup(tRequest& request) override { return complete(request, kNtSuccess); }
  NtStatus read(tRequest& request, void*, std::uint32_t) override { return complete(request, kNtNotSupported); }
  NtStatus write(tRequest& request, void*, std::uint32_t) override { return complete(request, kNtNotSupported); }

  virtual void describe(tChildDescription& description) = 0;
  tDeviceObject* device() const { return device_; }

protected:
  tChildDevice(tPlatform& platform, tKit& kit, tDeviceObject* device) : tDeviceCore(platform, kit), device_(device) {}

private:
  tDeviceObject* device_;
};

// Formats like swprintf with one %s (wide) and two %04X; the result is cut to capacity.
std::u16string FormatChildIdentifier(const std::u16string& interfaceText, std::uint32_t vendor, std::uint32_t device,
                                     std::size_t capacity);

}  // namespace orbel::rio
