#pragma once
// What the remote commands ask of the service object (service/, above them): the raw receiver
// data of the active channel saved as a file. The program installs its service object; until
// then a stand-in refuses with "No service object" (200).
#include <string>

namespace orbel {

class ServiceAccess {
public:
  virtual ~ServiceAccess() = default;
  // The active channel's raw receiver data as a ".raw" file; a bare name goes into the
  // RawData folder, a path is used as given (remote callers resolve the name first). A failed
  // save raises and leaves the old file whole.
  virtual void SaveRawDataFile(const std::string& name) = 0;
};

// Not owned; null puts the stand-in back.
void InstallServiceAccess(ServiceAccess* service);
ServiceAccess& InstalledServiceAccess();

void SaveRawDataFile(const std::string& name);

}  // namespace orbel
