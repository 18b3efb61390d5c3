#pragma once
// What a standard measurement asks of the main window (its calibration progress cell and the
// refresh of its kit pages) and of the service object (whether an adapter calibration keeps
// the channel's corrections on, and the power meter's point-by-point sweep). app/ installs its
// window at start-up; the service object is the measurement record's (CalMeasureState::Service)
// and the session's (AnalyzerContext::calService). Until then stand-ins do nothing and answer
// false. The installer keeps ownership and installs nullptr before destroying its window.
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
  // the test port, 1 the extender's RF output, 2 the LO output), reads the external power meter at every point and stores each reading, in
  // watts, as the point's power-sensor value; true when every point was read, false without a
  // meter, on a failed reading or when the user cancelled.
  virtual bool SetupPowerSensorTrace(int port, int output) = 0;
};

CalMainWindow& InstalledCalMainWindow();
void InstallCalMainWindow(CalMainWindow* window);
// The service given, or the stand-in (no adapter calibration, no meter sweep) when it is null.
CalService& CalServiceOrStandIn(CalService* service);

}  // namespace orbel
