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
  bool SetupPowerSensorTrace(int, int) override { return false; }
};

CalMainWindow* gWindow = nullptr;

}  // namespace

CalMainWindow& InstalledCalMainWindow() {
  static NoMainWindow none;
  return gWindow ? *gWindow : none;
}
void InstallCalMainWindow(CalMainWindow* window) { gWindow = window; }

CalService& CalServiceOrStandIn(CalService* service) {
  static NoService none;
  return service ? *service : none;
}

}  // namespace orbel
