#pragma once
// The life of automation objects: each holds one module lock while it exists and ends when its
// last reference goes. Everything here runs on the thread that first used it (the main
// thread); the counters are plain, and a call from another thread is a programming error.
#include <cstdint>
#include <functional>

namespace orbel::com {

void AddModuleLock();
void ReleaseModuleLock();
std::int32_t ModuleLockCount();
// Runs whenever the count falls to 0 (the server's quit rule); it must not end the program
// inside the release that called it, only post its end. Empty removes it.
void SetModuleUnlockedHandler(std::function<void()> handler);
// Asserts that the caller runs on the objects' thread.
void AssertObjectThread();

// The reference count of one object, starting at 0 (the creator's QueryInterface adds the first).
class ComObjectBase {
public:
  ComObjectBase(const ComObjectBase&) = delete;
  ComObjectBase& operator=(const ComObjectBase&) = delete;

protected:
  ComObjectBase() { AddModuleLock(); }
  virtual ~ComObjectBase() { ReleaseModuleLock(); }

  std::uint32_t AddReference() {
    AssertObjectThread();
    return ++references_;
  }
  // Ends the object when the count reaches 0: an intrusive count is how automation objects
  // live, so this is the one place one is destroyed.
  std::uint32_t ReleaseReference() {
    AssertObjectThread();
    const std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

private:
  std::uint32_t references_ = 0;
};

}  // namespace orbel::com
