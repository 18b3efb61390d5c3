#pragma once
// The frequency extenders at the analyzer's ports (1-based) as the remote commands ask after
// them. Only ports 1 and 2 carry an extender: any other port has none.
#include <string>

namespace orbel {

class TScanner;

// Extender kind 4: an extender was found at the port when the engine started; any other kind:
// whether a kind other than none is configured.
bool ExtenderConnected(const TScanner& scanner, int port);
// The 8 characters of the serial number in the memory of the extender at the port (16 bytes at
// 0xFFFC0, bytes 8..15), kind 4 only; "00000000" otherwise or when the read fails.
std::string ExtenderSerialNumber(TScanner& scanner, int port);
// The extender temperature of the port; false unless the temperatures have arrived and an
// extender was found there.
bool ExtenderTemperature(const TScanner& scanner, int port, double& celsius);

}  // namespace orbel
