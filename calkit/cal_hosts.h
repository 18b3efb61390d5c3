#pragma once
// What a standard measurement asks of the main window (its calibration progress cell and the
// refresh of its kit pages) and of the service object (whether an adapter calibration keeps
// the channel's corrections on). app/ and service/ install their own at start-up; until then
// stand-ins do nothing and answer false. The installers keep ownership and install nullptr
// before destroying theirs.
namespace orbel {

class CalMainWindow {
public:
  virtual ~CalMainWindow() = default;
  // One more (or one fewer) user of the progress cell; the cell shows while any is left.
  virtual void ShowCalProgress() = 0;
  virtual void HideCalProgress() = 0;
  // The kit list, standards and class grids show the kit library again.
  virtual void RefreshCalKits() = 0;
};

class CalService {
public:
  virtual ~CalService() = default;
  virtual bool AdapterCalActive() const = 0;
};

CalMainWindow& InstalledCalMainWindow();
void InstallCalMainWindow(CalMainWindow* window);
const CalService& InstalledCalService();
void InstallCalService(const CalService* service);

}  // namespace orbel
