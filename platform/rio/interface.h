#pragma once
// The kit's device interface: what user-mode software reaches a device through. An interface
// has a class GUID, a reference string (its index in its device's interface list, in
// hexadecimal) and the link name the platform returns at its registration; its method handler
// passes every call on to its owner's, the device core, which refuses what nobody serves.
#include "platform/rio/request.h"
#include "platform/rio/status.h"

#include <array>
#include <cstdint>
#include <string>

namespace orbel::rio {

struct tGuid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0, data3 = 0;
  std::array<std::uint8_t, 8> data4{};
  bool operator==(const tGuid&) const = default;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
std::string GuidText(const tGuid& guid);

// Whoever answers the method calls an interface passes on.
class tMethodHandler {
public:
  virtual ~tMethodHandler() = default;
  // The number of output bytes written; failures go into status.
  virtual std::uint32_t methodCall(tRequest& request, std::uint32_t method, const void* input, std::uint32_t inputSize,
                                   void* output, std::uint32_t outputSize, tStatus& status) = 0;
};

class tInterface : public tMethodHandler {
public:
  tInterface(tMethodHandler& owner, const tGuid& interfaceClass) : owner_(owner), class_(interfaceClass) {}

  std::uint32_t methodCall(tRequest& request, std::uint32_t method, const void* input, std::uint32_t inputSize,
                           void* output, std::uint32_t outputSize, tStatus& status) override {
    return owner_.methodCall(request, method, input, inputSize, output, outputSize, status);
  }

  const tGuid& interfaceClass() const { return class_; }
  const void* properties() const { return nullptr; }  // no properties of its own
  std::u16string referenceString;
  std::u16string linkName;  // empty until registered

protected:
  tMethodHandler& owner_;

private:
  tGuid class_;
};

}  // namespace orbel::rio
