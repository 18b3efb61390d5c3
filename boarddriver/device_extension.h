#pragma once
// The extension of every device object the board driver creates, the function device's and the
// kit's child devices' alike, followed by the storage in which the device's kit object is
// constructed in place (never allocated separately).
#include "platform/rio/device_core.h"
#include "platform/rio/device_object.h"
#include "platform/rio/remove_lock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace orbel::korvex {

struct tDeviceExtension {
  rio::tRemoveLock removeLock;
  rio::tDeviceCore* object = nullptr;  // in the object storage behind this record
  std::uint8_t isChild = 0;            // 0 the board's function device, 1 a child of the kit
  std::uint8_t childGone = 0;          // set by a child object's destructor before it deletes its device
  std::uint8_t childDeletable = 0;     // set by the kit's child management: the next removal destroys it
};

inline constexpr std::size_t kObjectStorageOffset =
    (sizeof(tDeviceExtension) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

// The extension size of a device whose kit object is a T.
template <class T>
constexpr std::size_t ExtensionSizeFor() {
  return kObjectStorageOffset + sizeof(T);
}

// Constructs the extension record in a new device's zero-filled extension.
tDeviceExtension& ConstructExtension(rio::tDeviceObject* device);
tDeviceExtension& ExtensionOf(rio::tDeviceObject* device);
// Ends the record before its device is deleted.
void DestroyExtension(rio::tDeviceObject* device);

// Constructs the device's kit object in place in the storage behind the extension.
template <class T, class... Args>
T* ConstructObjectInPlace(rio::tDeviceObject* device, Args&&... args) {
  tDeviceExtension& ext = ExtensionOf(device);
  auto* storage = static_cast<unsigned char*>(device->extension()) + kObjectStorageOffset;
  T* object = std::construct_at(reinterpret_cast<T*>(storage), std::forward<Args>(args)...);
  ext.object = object;
  return object;
}

// Runs the object's destructor without freeing its storage.
void DestroyObjectInPlace(tDeviceExtension& extension);

}  // namespace orbel::korvex
