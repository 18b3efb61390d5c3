#pragma once
// The kit's allocator: objects of the board logic that the kit would take from non-paged memory
// come from here. A fault can be armed so that a chosen allocation fails (returns null), and the
// live count shows that nothing leaks.
#include <atomic>
#include <memory>
#include <utility>

namespace orbel::rio {

class tAllocator {
public:
  template <class T>
  struct Deleter {
    tAllocator* owner = nullptr;
    void operator()(T* p) const {
      std::default_delete<T>()(p);
      if (owner) owner->live_.fetch_sub(1);
    }
  };
  template <class T>
  using Ptr = std::unique_ptr<T, Deleter<T>>;

  // A new T, or null when the armed fault hits this allocation.
  template <class T, class... Args>
  Ptr<T> make(Args&&... args) {
    if (takeFault()) return Ptr<T>(nullptr, Deleter<T>{this});
    Ptr<T> p(std::make_unique<T>(std::forward<Args>(args)...).release(), Deleter<T>{this});
    live_.fetch_add(1);
    ++made_;
    return p;
  }

  // The n-th allocation from now (1 the next) fails; 0 disarms.
  void failAllocation(int n) { failIn_ = n; }
  int live() const { return live_.load(); }
  int made() const { return made_.load(); }

private:
  bool takeFault() {
    int n = failIn_.load();
    while (n > 0 && !failIn_.compare_exchange_weak(n, n - 1)) {
    }
    return n == 1;
  }

  std::atomic<int> failIn_{0};
  std::atomic<int> live_{0};
  std::atomic<int> made_{0};
};

}  // namespace orbel::rio
