/*
 * Answers three questions about the extender at a port from the scanner's status, device settings
 * and memory. Every path checks the port before using it as an index, because ports count from 1
 * and a 0 would wrap round once converted to std::size_t.
 */
#include "sweep/options/extender_ports.h"

#include <array>
#include <cstdint>

#include "model/plan/sweep_services.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

// This file's own values of names that other files of the folder give other values
// (they may share a unity unit).
namespace extender_ports_cpp {
bool ValidPort(int port) { return port == 1 || port == 2; }
}  // namespace extender_ports_cpp

namespace {

inline constexpr std::uint32_t kExtenderInfoAddress = 0xFFFC0;

bool FoundAt(const TScanner& scanner, int port) {
  return extender_ports_cpp::ValidPort(port) && scanner.Status().ExtenderBlock()[static_cast<std::size_t>(port - 1)];
}

}  // namespace

bool ExtenderConnected(const TScanner& scanner, int port) {
  if (!extender_ports_cpp::ValidPort(port)) return false;
  if (scanner.Device().FreqExtType == kHeadTablesExtender) return FoundAt(scanner, port);
  // Other kinds are not looked up per port, so a configured one counts for both ports.
  return scanner.Device().FreqExtType != 0;
}

std::string ExtenderSerialNumber(TScanner& scanner, int port) {
  const std::string none = "00000000";
  if (scanner.Device().FreqExtType != kHeadTablesExtender || !FoundAt(scanner, port)) return none;
  std::array<std::uint8_t, 16> info{};
  if (!scanner.Memory().ReadMemoryRaw(static_cast<std::uint8_t>(port - 1), kExtenderInfoAddress, info)) return none;
  return std::string(info.begin() + 8, info.end());
}

bool ExtenderTemperature(const TScanner& scanner, int port, double& celsius) {
  // On false, celsius keeps the caller's value.
  if (!scanner.Status().ExtTemperaturesValid() || !FoundAt(scanner, port)) return false;
  // Indexed by the port itself, unlike the extender flags: port 1 reads element 1 here but flag 0.
  celsius = scanner.Status().Temperatures()[static_cast<std::size_t>(port)];
  return true;
}

}  // namespace orbel
