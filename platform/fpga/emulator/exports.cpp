// The entry points of the emulated module's library: the FPGA interface (nifpga.h) and the
// steering functions of emulator_control.h. A build with ORBEL_FPGA_EMU_OMIT_READ_FIFO leaves
// out NiFpgaDll_ReadFifoU32, standing in for an incomplete vendor library.
#include "platform/fpga/emulator/module_registry.h"

#include <algorithm>
#include <cstring>

using namespace orbel::platform::fpga;
using orbel::platform::fpga::emu::ModuleRegistry;

namespace {

template <typename Call>
Status onSession(Session session, Call call) {
  auto bound = ModuleRegistry::Instance().find(session);
  if (!bound.module) return kStatusInvalidSession;
  return call(*bound.module, bound.generation);
}

}  // namespace

extern "C" {

Status NiFpgaDll_Open(const char* bitfile, const char* signature, const char* resource, std::uint32_t attribute,
                      Session* session) {
  return ModuleRegistry::Instance().open(bitfile, signature, resource, attribute, session);
}

Status NiFpgaDll_Close(Session session, std::uint32_t attribute) {
  return ModuleRegistry::Instance().close(session, attribute);
}

Status NiFpgaDll_Reset(Session session) {
  return onSession(session, [&](auto& m, auto g) { return m.reset(g); });
}

Status NiFpgaDll_Run(Session session, std::uint32_t attribute) {
  return onSession(session, [&](auto& m, auto g) { return m.run(g, attribute); });
}

Status NiFpgaDll_WriteBool(Session session, std::uint32_t control, std::uint8_t value) {
  return onSession(session, [&](auto& m, auto g) { return m.writeBool(g, control, value); });
}

Status NiFpgaDll_ReadBool(Session session, std::uint32_t indicator, std::uint8_t* value) {
  return onSession(session, [&](auto& m, auto g) { return m.readBool(g, indicator, value); });
}

Status NiFpgaDll_WriteU32(Session session, std::uint32_t control, std::uint32_t value) {
  return onSession(session, [&](auto& m, auto g) { return m.writeU32(g, control, value); });
}

Status NiFpgaDll_ReadU32(Session session, std::uint32_t indicator, std::uint32_t* value) {
  return onSession(session, [&](auto& m, auto g) { return m.readU32(g, indicator, value); });
}

Status NiFpgaDll_ConfigureFifo2(Session session, std::uint32_t fifo, std::size_t depth, std::size_t* actual) {
  return onSession(session, [&](auto& m, auto g) { return m.configureFifo(g, fifo, depth, actual); });
}

Status NiFpgaDll_WriteFifoU32(Session session, std::uint32_t fifo, const std::uint32_t* data, std::size_t count,
                              std::uint32_t timeout, std::size_t* emptyRemaining) {
  return onSession(session, [&](auto& m, auto g) { return m.writeFifo(g, fifo, data, count, timeout, emptyRemaining); });
}

#ifndef ORBEL_FPGA_EMU_OMIT_READ_FIFO
Status NiFpgaDll_ReadFifoU32(Session session, std::uint32_t fifo, std::uint32_t* data, std::size_t count,
                             std::uint32_t timeout, std::size_t* remaining) {
  return onSession(session, [&](auto& m, auto g) { return m.readFifo(g, fifo, data, count, timeout, remaining); });
}
#endif

int OrbelFpgaEmu_Command(const char* resource, const char* command) {
  if (!resource || !command) return -1;
  return ModuleRegistry::Instance().command(resource, command) ? 0 : -1;
}

std::size_t OrbelFpgaEmu_CallLog(const char* resource, char* buffer, std::size_t capacity) {
  std::string log = ModuleRegistry::Instance().callLog(resource ? resource : "");
  if (buffer && capacity) {
    std::size_t n = std::min(log.size(), capacity - 1);
    std::memcpy(buffer, log.data(), n);
    buffer[n] = 0;
  }
  return log.size();
}

void OrbelFpgaEmu_SetDecoder(OrbelFpgaEmuDecoderFn decoder, void* context) {
  ModuleRegistry::Instance().setDecoder(decoder, context);
}

void OrbelFpgaEmu_SetClock(OrbelFpgaEmuClockFn clock, void* context) {
  ModuleRegistry::Instance().setClock(clock, context);
}

void OrbelFpgaEmu_ClockMoved() { ModuleRegistry::Instance().clockMoved(); }

double OrbelFpgaEmu_HeldStamp() { return ModuleRegistry::Instance().heldStamp(); }

int OrbelFpgaEmu_Activity(const char* resource) { return ModuleRegistry::Instance().activity(resource ? resource : ""); }

int OrbelFpgaEmu_PortPower(const char* resource, int port, double* watts, double* frequency) {
  if (!resource || !watts || !frequency || (port != 1 && port != 2)) return -1;
  return ModuleRegistry::Instance().portPower(resource, port, *watts, *frequency) ? 0 : -1;
}

int OrbelFpgaEmu_ConnectNetwork(const char* resource, const double* rows, std::size_t count) {
  orbel::platform::fpga::emu::TwoPortTable network;
  if (!resource || count > kEmuNetworkRowLimit || !orbel::platform::fpga::emu::NetworkOfRows(rows, count, network))
    return -1;
  ModuleRegistry::Instance().connectNetwork(resource, network);
  return 0;
}

int OrbelFpgaEmu_ConnectInLine(const char* resource, int port, const double* rows, std::size_t count) {
  orbel::platform::fpga::emu::OnePortTable reflection;
  if (!resource || !*resource || (port != 1 && port != 2) || count > kEmuNetworkRowLimit || (count > 0 && !rows) ||
      !orbel::platform::fpga::emu::ReflectionOfRows(rows, count, reflection))
    return -1;
  ModuleRegistry::Instance().connectInLine(resource, port - 1, reflection);
  return 0;
}

}  // extern "C"
