#include "calkit/cal_hosts.h"

namespace orbel {
namespace {

class NoMainWindow final : public CalMainWindow {
public:
  void ShowCalProgress() override {}
  void HideCalProgress() override {}
  void RefreshCalKits() override {}
};

class NoService final : public CalService {
public:
  bool AdapterCalActive() const override { return false; }
};

CalMainWindow* gWindow = nullptr;
const CalService* gService = nullptr;

}  // namespace

CalMainWindow& InstalledCalMainWindow() {
  static NoMainWindow none;
  return gWindow ? *gWindow : none;
}
void InstallCalMainWindow(CalMainWindow* window) { gWindow = window; }

const CalService& InstalledCalService() {
  static const NoService none;
  return gService ? *gService : none;
}
void InstallCalService(const CalService* service) { gService = service; }

}  // namespace orbel
