/*
 * Keeps a table of analyzer instances in a shared-memory block that programs of one user map
 * together. Public calls that read or change the block first take the named mutex through the
 * hooks, then map the block if this object has not yet done so; helpers ending in Locked rely on
 * both. A program registers its resource in a slot, and others look it up and count their use with
 * Attach and Detach. A slot counts as live while the running lock named after its resource is
 * held, which is how entries of ended programs are recognized.
 */
#include "platform/ipc/instance_table.h"

#include "platform/ipc/encoded_name.h"
#include "platform/ipc/named_mutex.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace orbel::platform {

namespace {

constexpr std::chrono::milliseconds kLockWait{1000};

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

constexpr std::size_t kOpenCountOffset = 0;
constexpr std::size_t kStartedOffset = 32;

// A text fits a field when its bytes and then its terminating zero do, and it holds no zero
// that would end it early; anything else would be stored as another name than it is.
bool fitsField(const std::string& text) {
  return text.size() < kInstanceTextSize && text.find('\0') == std::string::npos;
}

bool fieldHolds(const std::uint8_t* field, const std::string& name) {
  // The size check comes first so that field[name.size()] lies inside the field. The zero test
  // keeps "PXI1" from matching a field that holds "PXI12".
  return fitsField(name) && std::memcmp(field, name.data(), name.size()) == 0 && field[name.size()] == 0;
}

// Copies the terminating zero too, so the caller must have checked fitsField.
void writeField(std::uint8_t* field, const std::string& text) { std::memcpy(field, text.c_str(), text.size() + 1); }

std::string readField(const std::uint8_t* field) {
  // strnlen stops at the field's end even if the shared bytes hold no zero.
  return std::string(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), kInstanceTextSize));
}

}  // namespace

std::string SharedMemoryName(const std::string& name, const std::filesystem::path& lockFolder) {
  std::error_code ec;
  // Resolves links and dots, so two spellings of one folder hash to the same block name; parts
  // that do not exist yet are allowed.
  std::filesystem::path folder = std::filesystem::weakly_canonical(lockFolder, ec);
  if (ec) folder = lockFolder.lexically_normal();
  return "/orbel-" + std::to_string(getuid()) + "-" + NameHash(folder.string()) + "-" + EncodedName(name);
}

std::string RunningLockName(const std::string& resource, bool simulation) {
  // Upper case makes spellings that differ only in case share one lock.
  return (simulation ? "DemoKivarRunningMutex-" : "PxiKivarRunningMutex-") + upper(resource);
}

AnalyzerInstanceTable::AnalyzerInstanceTable(Hooks hooks, std::string tableName, std::string mutexName)
    : hooks_(std::move(hooks)), tableName_(std::move(tableName)), mutexName_(std::move(mutexName)) {}

AnalyzerInstanceTable::~AnalyzerInstanceTable() { unmap(); }

AnalyzerInstanceTable::LockHolder AnalyzerInstanceTable::lock() {
  // A missing acquire hook gives null, which callers treat like a lock that was not obtained.
  return hooks_.acquire ? hooks_.acquire(mutexName_, kLockWait) : nullptr;
}

// Opens or creates the block under the lock: the block of the lock folder that the mutex was
// just taken in. A new block is zero-filled by ftruncate; an existing one of another owner,
// mode or size is not used.
bool AnalyzerInstanceTable::map() {
  if (view_) return true;
  const auto folder = lockFolder();
  if (!folder) return false;
  const std::string shmName = SharedMemoryName(tableName_, *folder);
  int fd = shm_open(shmName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool created = fd >= 0;
  if (!created && errno == EEXIST) fd = shm_open(shmName.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) return false;
  struct stat st {};
  // Any permission bit for group or others rejects the block, as does a foreign owner.
  bool ok = fstat(fd, &st) == 0 && st.st_uid == getuid() && (st.st_mode & 077) == 0;
  // A creator that ended before sizing the block leaves it empty; size it now.
  if (ok && st.st_size == 0) ok = ftruncate(fd, off_t(kInstanceTableSize)) == 0;
  else if (ok) ok = st.st_size == off_t(kInstanceTableSize);
  void* p = ok ? mmap(nullptr, kInstanceTableSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  // The mapping stays valid without the descriptor.
  close(fd);
  if (p == MAP_FAILED) return false;
  view_ = static_cast<std::uint8_t*>(p);
  return true;
}

void AnalyzerInstanceTable::unmap() {
  if (view_) munmap(view_, kInstanceTableSize);
  view_ = nullptr;
}

int AnalyzerInstanceTable::findLocked(const std::string& resource) const {
  // Compares case exactly, unlike findLiveLocked.
  for (int i = 0; i < kInstanceSlots; ++i)
    if (view_[kInstanceInUseOffset + i] && fieldHolds(view_ + kInstanceNamesOffset + kInstanceTextSize * i, resource))
      return i;
  return -1;
}

InstanceSlot AnalyzerInstanceTable::slotLocked(int i) const {
  return {i, readField(view_ + kInstanceNamesOffset + kInstanceTextSize * i),
          readField(view_ + kInstanceVisaOffset + kInstanceTextSize * i), view_[kInstanceSimulationOffset + i] != 0};
}

// Clears what marks the slot; the rest of its texts and the driver's bytes stay.
void AnalyzerInstanceTable::clearSlotLocked(int i) {
  // A zero first byte is enough to make the text read as empty.
  view_[kInstanceNamesOffset + kInstanceTextSize * i] = 0;
  view_[kInstanceVisaOffset + kInstanceTextSize * i] = 0;
  view_[kInstanceInUseOffset + i] = 0;
  view_[kInstanceSimulationOffset + i] = 0;
}

void AnalyzerInstanceTable::clearDriverAreaLocked(int i) {
  view_[kOpenCountOffset + i] = 0;
  view_[kStartedOffset + i] = 0;
  // Four bytes per slot from offset 64: slot 3 has bytes 76 to 79.
  if (i < 16) std::memset(view_ + 64 + 4 * i, 0, 4);
}

bool AnalyzerInstanceTable::RegisterAnalyzerInstance(const std::string& resource, const std::string& visaResource,
                                                     bool simulation) {
  // Checked before locking, so a text that does not fit leaves the table untouched.
  if (!fitsField(resource) || !fitsField(visaResource)) return false;
  auto held = lock();
  if (!held || !map()) {
    unmap();
    return false;
  }
  // Slots of programs that ended without unregistering: their running lock is free.
  for (int i = 0; i < kInstanceSlots; ++i) {
    if (!view_[kInstanceInUseOffset + i]) continue;
    InstanceSlot s = slotLocked(i);
    // The caller's own resource is exempt, so its earlier slot survives and is found again below.
    // Without an isHeld hook no slot is cleared here.
    if (s.resourceName != resource && hooks_.isHeld && !hooks_.isHeld(RunningLockName(s.resourceName, s.simulation)))
      clearSlotLocked(i);
  }
  int slot = findLocked(resource);
  // Runs only when the resource has no slot yet, and takes the lowest free one.
  for (int i = 0; slot < 0 && i < kInstanceSlots; ++i)
    if (!view_[kInstanceInUseOffset + i]) slot = i;
  if (slot < 0) {  // full: nothing changes
    unmap();
    return false;
  }
  // entered_ remembers what this object last put in the slot. Registering the same resource there
  // again keeps the open count and started flag; anything else starts them from zero.
  if (entered_[slot] != resource) clearDriverAreaLocked(slot);
  entered_[slot] = resource;
  writeField(view_ + kInstanceNamesOffset + kInstanceTextSize * slot, resource);
  writeField(view_ + kInstanceVisaOffset + kInstanceTextSize * slot, visaResource);
  view_[kInstanceInUseOffset + slot] = 1;
  view_[kInstanceSimulationOffset + slot] = simulation ? 1 : 0;
  registered_ = InstanceSlot{slot, resource, visaResource, simulation};
  return true;
}

void AnalyzerInstanceTable::UnregisterAnalyzerInstance(const std::string& resource) {
  if (view_ && registered_ && registered_->resourceName == resource) {
    if (auto held = lock()) {
      int slot = findLocked(resource);
      if (slot >= 0) {
        const InstanceSlot now = slotLocked(slot);
        // Another program may have taken the slot over under the same name; one with a different
        // VISA text or simulation flag is left alone.
        if (now.visaResource == registered_->visaResource && now.simulation == registered_->simulation)
          clearSlotLocked(slot);
      }
    }
  }
  // Reached without the lock as well; the slot then stays marked until a later registration finds
  // its running lock free.
  registered_.reset();
  unmap();
}

std::optional<InstanceSlot> AnalyzerInstanceTable::Find(const std::string& resource) {
  auto held = lock();
  if (!held || !map()) return std::nullopt;
  int slot = findLocked(resource);
  if (slot < 0) return std::nullopt;
  return slotLocked(slot);
}

std::vector<InstanceSlot> AnalyzerInstanceTable::Slots() {
  std::vector<InstanceSlot> slots;
  auto held = lock();
  if (!held || !map()) return slots;
  for (int i = 0; i < kInstanceSlots; ++i)
    if (view_[kInstanceInUseOffset + i]) slots.push_back(slotLocked(i));
  return slots;
}

int AnalyzerInstanceTable::findLiveLocked(const std::string& resource) const {
  if (!fitsField(resource)) return -1;
  const std::string wanted = upper(resource);
  for (int i = 0; i < kInstanceSlots; ++i) {
    if (!view_[kInstanceInUseOffset + i]) continue;
    const InstanceSlot s = slotLocked(i);
    if (upper(s.resourceName) != wanted) continue;
    // A slot whose program has ended is skipped, not cleared, and the search goes on, since
    // another slot may match the name.
    if (hooks_.isHeld && !hooks_.isHeld(RunningLockName(s.resourceName, s.simulation))) continue;
    return i;
  }
  return -1;
}

std::optional<LiveInstanceSlot> AnalyzerInstanceTable::FindLive(const std::string& resource) {
  auto held = lock();
  if (!held || !map()) return std::nullopt;
  const int slot = findLiveLocked(resource);
  if (slot < 0) return std::nullopt;
  // Copied out under the lock, so the values can be outdated once the caller sees them.
  return LiveInstanceSlot{slotLocked(slot), view_[kOpenCountOffset + slot], view_[kStartedOffset + slot] != 0};
}

bool AnalyzerInstanceTable::Attach(const std::string& resource, bool started) {
  auto held = lock();
  const int slot = held && map() ? findLiveLocked(resource) : -1;
  if (slot < 0) return false;
  std::uint8_t& count = view_[kOpenCountOffset + slot];
  std::uint8_t& flag = view_[kStartedOffset + slot];
  // The first user sets the flag afresh, dropping a leftover value; later ones can only raise it.
  // Attach with false, then with true, gives count 2 and flag 1.
  if (count == 0) flag = started ? 1 : 0;
  else if (started) flag = 1;
  // Stops at 255, because wrapping to 0 would make the next Attach look like the first.
  if (count < 255) ++count;
  return true;
}

bool AnalyzerInstanceTable::Detach(const std::string& resource) {
  auto held = lock();
  const int slot = held && map() ? findLiveLocked(resource) : -1;
  if (slot < 0) return false;
  std::uint8_t& count = view_[kOpenCountOffset + slot];
  std::uint8_t& flag = view_[kStartedOffset + slot];
  if (count > 0) --count;
  // True goes only to the Detach that finds the count at zero with the flag set. After the two
  // attaches above, the first Detach returns false and the second returns true.
  if (count != 0) return false;
  const bool ends = flag != 0;
  // Cleared so that a further Detach at count zero returns false.
  flag = 0;
  return ends;
}

}  // namespace orbel::platform
