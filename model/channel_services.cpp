/*
 * Holds one shared pointer each for the channel parts, the cable table and the scan range host.
 * The first two fall back to built-in defaults while nothing is installed; the host has no
 * default, so its getter can return null.
 */
#include "model/channel_services.h"

#include "model/plain_trace.h"

namespace orbel {
namespace {

class NoCables final : public CableTable {
public:
  int Count() const override { return 0; }
  CableEntry Entry(int) const override { return {}; }
};

const PlainChannelParts kPlainParts;
const NoCables kNoCables;
const ChannelParts* gParts = nullptr;
const CableTable* gCables = nullptr;
ScanRangeHost* gHost = nullptr;

}  // namespace

const ChannelParts& InstalledChannelParts() { return gParts ? *gParts : kPlainParts; }
// Only the pointer is kept, so the object must outlive its installation; null brings the default
// back.
void InstallChannelParts(const ChannelParts* parts) { gParts = parts; }
const CableTable& InstalledCableTable() { return gCables ? *gCables : kNoCables; }
void InstallCableTable(const CableTable* table) { gCables = table; }
ScanRangeHost* InstalledScanRangeHost() { return gHost; }
void InstallScanRangeHost(ScanRangeHost* host) { gHost = host; }

}  // namespace orbel
