#pragma once
// The on/off state and the port of a listening server: a change opens, closes or reopens it
// through the server's own operations and is announced once.
#include <cstdint>
#include <functional>

namespace orbel {

class ServerSwitch {
public:
  ServerSwitch(std::uint16_t port, std::function<void()> open, std::function<void()> close,
               std::function<void()> changed)
      : port_(port), open_(std::move(open)), close_(std::move(close)), changed_(std::move(changed)) {}

  bool Enabled() const { return enabled_; }
  std::uint16_t Port() const { return port_; }

  void SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) open_();
    else close_();
    changed_();
  }
  // Ports below 1024 and the present one are ignored; a change while on reopens.
  void SetPort(std::uint16_t port) {
    if (port < 1024 || port == port_) return;
    port_ = port;
    if (enabled_) {
      close_();
      open_();
    }
    changed_();
  }
  // For a server that opens by its own rules (a fallback port): no open, close or announcement.
  void Store(bool enabled, std::uint16_t port) {
    enabled_ = enabled;
    port_ = port;
  }

private:
  bool enabled_ = false;
  std::uint16_t port_;
  std::function<void()> open_, close_, changed_;
};

}  // namespace orbel
