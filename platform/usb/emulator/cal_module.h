#pragma once
// One emulated calibration module: its identity, memory, temperature, busy count, switch state
// and armed faults, and its answers to the control requests (emulator_control.h).
#include "platform/usb/emulator/module_standards.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orbel::platform::usb::emu {

// The memory of a module type (0 for a code outside the table).
std::uint32_t ImageSizeOfType(int type);

// A request's setup stage, as libusb_control_transfer gets it.
struct Setup {
  std::uint8_t requestType = 0, request = 0;
  std::uint16_t value = 0, index = 0, length = 0;
};

// What a request gives the host: a byte count, or a libusb error code (negative).
struct Answer {
  int result = 0;
  bool unplugged = false;  // the module pulled itself (the unplug fault)
  bool switched = false;   // a switch word or reset taken: what its ports show changed
};

class CalModule {
public:
  CalModule(std::string id, int type, std::string serial, std::uint16_t product, std::uint16_t release);

  const std::string& id() const { return id_; }
  std::uint16_t product() const { return product_; }
  // The device descriptor as it stands now (faults applied).
  std::vector<std::uint8_t> deviceDescriptor() const;
  // Loads bytes from address 0; false when they do not fit the memory.
  bool loadImage(const std::vector<std::uint8_t>& bytes);

  void setTemperature(double celsius) { temperature_ = celsius; }
  void setBusyPolls(int polls) { busyPolls_ = polls; }
  // count < 0 arms without end, 0 clears; the next `after` control requests pass untouched.
  void setFault(const std::string& name, int count, int after = 0) {
    faults_[name] = {count, requests_ + static_cast<std::uint64_t>(after)};
  }
  static bool isFaultName(const std::string& name);

  // The bench: the module's standards, its cables to the PXI module's ports, and what those
  // ports see now (AnalyzerNetwork); nothing is sent while it is uncabled.
  void setStandards(StandardsTable table) { standards_ = std::move(table); hasStandards_ = true; }
  void setCabling(const Cabling& cabling, std::string resource, int inLinePort = 0) {
    cabling_ = cabling;
    resource_ = std::move(resource);
    inLinePort_ = inLinePort;
  }
  // The analyzer port an in-line module sits before (1, 2; 0 none).
  int inLinePort() const { return inLinePort_; }
  std::vector<double> inLineReflection(bool plugged) const;
  int type() const { return type_; }
  bool cabled() const;
  const std::string& resource() const { return resource_; }
  std::vector<double> analyzerNetwork(bool plugged) const;

  // Runs one control request; log gets its line.
  Answer control(const Setup& setup, std::uint8_t* data, std::string& logLine);

private:
  Answer answer(const Setup& s, std::uint8_t* data, std::string& logLine);
  bool takeFault(const char* name);
  bool faultArmed(const char* name) const;
  int vendorIn(const Setup& s, std::uint8_t* data);
  int vendorOut(const Setup& s, const std::uint8_t* data);
  void writeIdentity();

  std::string id_;
  int type_;
  std::string serial_;
  std::uint16_t product_, release_;
  std::vector<std::uint8_t> memory_;
  double temperature_ = 25.0;
  int busyPolls_ = 0;
  int switchState_ = -1;
  // A fault acts from control request number `from` on (requests_ counts those answered).
  struct Fault {
    int count = 0;
    std::uint64_t from = 0;
  };
  std::map<std::string, Fault> faults_;
  std::uint64_t requests_ = 0;
  StandardsTable standards_;
  bool hasStandards_ = false;
  Cabling cabling_{};
  std::string resource_;
  int inLinePort_ = 0;
};

}  // namespace orbel::platform::usb::emu
