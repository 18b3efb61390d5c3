#include "boarddriver/device_extension.h"

namespace orbel::korvex {

tDeviceExtension& ConstructExtension(rio::tDeviceObject* device) {
  return *std::construct_at(static_cast<tDeviceExtension*>(device->extension()));
}

tDeviceExtension& ExtensionOf(rio::tDeviceObject* device) {
  return *static_cast<tDeviceExtension*>(device->extension());
}

void DestroyExtension(rio::tDeviceObject* device) { std::destroy_at(&ExtensionOf(device)); }

void DestroyObjectInPlace(tDeviceExtension& extension) {
  rio::tDeviceCore* object = extension.object;
  if (!object) return;
  extension.object = nullptr;
  std::destroy_at(object);  // a child's destructor ends its device: nothing of it is touched after
}

}  // namespace orbel::korvex
