#pragma once
// What a standard measurement asks of the main window (its calibration progress cell and the
// refresh of its kit pages) and of the service object (whether an adapter calibration keeps
// the channel's corrections on, and the power meter's point-by-point sweep). app/ and service/ install their own at start-up; until then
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
  // Turns the active channel's active trace into the power-sensor trace of a port (output 0:
  // the test port), reads the external power meter at every point and stores each reading, in
  // watts, as the point's power-sensor value; true when every point was read, false without a
  // meter, on a failed reading or when the user cancelled.
  virtual bool SetupPowerSensorTrace(int port, int output) = 0;
};

CalMainWindow& InstalledCalMainWindow();
void InstallCalMainWindow(CalMainWindow* window);
CalService& InstalledCalService();
void InstallCalService(CalService* service);

}  // namespace orbel
