#include "app/service_access.h"

#include "foundation/abort.h"

namespace orbel {
namespace {

class NoServiceObject final : public ServiceAccess {
public:
  void SaveRawDataFile(const std::string&) override { throw EAbort("No service object", 200); }
};

ServiceAccess*& InstalledService() {
  static ServiceAccess* service = nullptr;
  return service;
}

}  // namespace

void InstallServiceAccess(ServiceAccess* service) { InstalledService() = service; }

ServiceAccess& InstalledServiceAccess() {
  static NoServiceObject standIn;
  ServiceAccess* service = InstalledService();
  return service ? *service : standIn;
}

void SaveRawDataFile(const std::string& name) { InstalledServiceAccess().SaveRawDataFile(name); }

}  // namespace orbel
