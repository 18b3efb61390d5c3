#pragma once
// The cross-process table of running analyzer programs, shared with the driver library: a
// block of POSIX shared memory (mode 0600) of 32 slots, each with the program's module name and
// the VISA resource string of its HiSLIP server, guarded by a named mutex. Byte layout:
//   0..127        the driver library's area: open count i, started flag 32 + i (64..127 unused);
//                 cleared when this table object enters a slot it has not held before, kept when
//                 it enters its own slot again
//   128 + 256 i   module name of slot i, zero-terminated (texts that don't fit are refused)
//   8320 + 256 i  VISA resource string of slot i, the same way
//   16512 + i     in-use byte; 16544 + i simulation byte
// Shared memory outlives a program that crashed, so registering clears the slots of programs
// whose running lock is free.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orbel::platform {

inline constexpr std::size_t kInstanceTableSize = 16576;
inline constexpr int kInstanceSlots = 32;
inline constexpr std::size_t kInstanceTextSize = 256;
inline constexpr std::size_t kInstanceNamesOffset = 128;
inline constexpr std::size_t kInstanceVisaOffset = 8320;
inline constexpr std::size_t kInstanceInUseOffset = 16512;
inline constexpr std::size_t kInstanceSimulationOffset = 16544;
inline constexpr const char* kInstanceTableName = "E88146DA-2FAD-4F22-9099-959FBF2F5E6B";
inline constexpr const char* kInstanceTableMutex = "80ADF97F-1B72-48D1-95DB-CD295BF6EEA5";

// The POSIX shared-memory name of a table whose mutex and running locks live in lockFolder:
// "/orbel-<uid>-", the NameHash of the folder's canonical path, "-" and the table name's
// EncodedName (platform/ipc/encoded_name.h); at most 235 bytes. Programs with different lock
// folders thus never share a block without sharing its mutex.
std::string SharedMemoryName(const std::string& name, const std::filesystem::path& lockFolder);
// The running lock of a module (or of a simulated instrument) that the link holds while open.
std::string RunningLockName(const std::string& resource, bool simulation);

struct InstanceSlot {
  int index = 0;
  std::string resourceName;
  std::string visaResource;
  bool simulation = false;
};

// A slot as the driver library sees it: its program runs, and how many sessions use it.
struct LiveInstanceSlot {
  InstanceSlot slot;
  int openCount = 0;
  bool started = false;
};

class AnalyzerInstanceTable {
public:
  // Holds a named mutex while alive; null when it could not be taken in time.
  using LockHolder = std::shared_ptr<void>;
  struct Hooks {
    std::function<LockHolder(const std::string& name, std::chrono::milliseconds timeout)> acquire;
    // Whether the running lock of that name is held by some program.
    std::function<bool(const std::string& lockName)> isHeld;
  };

  explicit AnalyzerInstanceTable(Hooks hooks, std::string tableName = kInstanceTableName,
                                 std::string mutexName = kInstanceTableMutex);
  ~AnalyzerInstanceTable();
  AnalyzerInstanceTable(const AnalyzerInstanceTable&) = delete;
  AnalyzerInstanceTable& operator=(const AnalyzerInstanceTable&) = delete;

  // Enters this program: the slot that carries the name, else the first free one. False when
  // the table can't be reached or is full, or when a text does not fit its field (256 bytes or
  // more, or a zero byte inside): the table then stays as it was. A slot that this object did
  // not hold before under that name gets its driver bytes cleared, so the driver library's
  // counts and started mark of an earlier occupant never apply to this program; entering the
  // own slot again (the link reopened) keeps them.
  bool RegisterAnalyzerInstance(const std::string& resource, const std::string& visaResource, bool simulation);
  // Clears this program's slot, only while it still holds this object's own entry (name,
  // resource string and mode: a replacement may have taken the name over), and releases the
  // table.
  void UnregisterAnalyzerInstance(const std::string& resource);

  // Readers (the driver library's side): the in-use slot of that name, and all in-use slots.
  std::optional<InstanceSlot> Find(const std::string& resource);
  std::vector<InstanceSlot> Slots();

  // The driver library's side, each under the table mutex. The live slot of a name: in use,
  // its name equal ignoring ASCII case, and its program's running lock held (a slot that a
  // crashed program left counts as absent).
  std::optional<LiveInstanceSlot> FindLive(const std::string& resource);
  // One more session on the live slot: its open count + 1 (at most 255); when the count goes
  // from 0 to 1 the started flag is this attachment's, else it is ORed in. False when the table
  // can't be reached or no live slot carries the name.
  bool Attach(const std::string& resource, bool started);
  // One session less: the open count − 1 (never below 0). True when the count reached 0 and
  // the slot's started flag was set (the flag is then cleared): the caller ends the program.
  bool Detach(const std::string& resource);

private:
  LockHolder lock();
  bool map();
  void unmap();
  int findLocked(const std::string& resource) const;
  int findLiveLocked(const std::string& resource) const;
  InstanceSlot slotLocked(int i) const;
  void clearSlotLocked(int i);
  void clearDriverAreaLocked(int i);

  Hooks hooks_;
  std::string tableName_;
  std::string mutexName_;
  std::uint8_t* view_ = nullptr;
  // The name under which this object entered each slot, for as long as it lives.
  std::array<std::string, kInstanceSlots> entered_;
  // What this program registered last, which its unregistering must still find.
  std::optional<InstanceSlot> registered_;
};

}  // namespace orbel::platform
