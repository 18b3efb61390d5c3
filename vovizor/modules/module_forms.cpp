#include "vovizor/modules/module_forms.h"

#include <algorithm>
#include <iostream>

namespace orbel {

const std::array<const char*, ECalSerialEditor::kDeviceCount>& ECalSerialEditor::DeviceItems() {
  static constexpr std::array<const char*, kDeviceCount> kItems{
      "ACM9100.1", "ACM9200.1", "ACM9050.1", "ACM3336.1",  "ACM6417.2", "ACM9240.2", "ACM3322.1",
      "ACM3322.2", "ACM6417.1", "ACM6428.1", "ACMB3319.1", "ACM3319.1", "ACM3319.2", "ACM3317.1",
      "ACM3317.2", "ACM3336.2", "ICM2316.1", "ACM3358.1",  "ACM3358.2", "ACM3624.1"};
  return kItems;
}

ECalSerialEditor::ECalSerialEditor(std::string serial, int deviceId) : serial_(std::move(serial)) {
  SetDeviceId(deviceId);
}

void ECalSerialEditor::SetDeviceId(int id) {
  deviceId_ = id >= 0 && id < kDeviceCount ? id : -1;
  assignEnabled_ = deviceId_ >= 0;
}

void ECalSerialEditor::ClickDevice(int id) {
  if (id < 0 || id >= kDeviceCount) return;
  deviceId_ = id;
  assignEnabled_ = true;
}

std::optional<std::array<std::uint8_t, kIdentitySize>> AssignedIdentity(const std::string& text, int deviceId) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  std::string serial = text.substr(begin, end - begin);
  if (serial.size() < kSerialLength) serial.insert(0, kSerialLength - serial.size(), '0');
  serial.resize(kSerialLength);
  const auto isAlnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!std::all_of(serial.begin(), serial.end(), isAlnum)) return std::nullopt;
  std::array<std::uint8_t, kIdentitySize> record{};
  std::copy(serial.begin(), serial.end(), record.begin() + kIdentitySerialOffset);
  const auto id = static_cast<std::uint16_t>(deviceId);
  record[kIdentityDeviceOffset] = static_cast<std::uint8_t>(id & 0xFF);
  record[kIdentityDeviceOffset + 1] = static_cast<std::uint8_t>(id >> 8);
  return record;
}

bool ECalFormPresenter::RunUserCharacterization(UserCharacterizationDialog&) {
  std::clog << "form not available: TUserCharactInfo\n";
  return false;
}
void ECalFormPresenter::ShowUserCharacterizationProgress(const UserCharacterizationDialog&) {}
void ECalFormPresenter::HideUserCharacterization() {}
void ECalFormPresenter::ShowEraseProgress(const ECalEraseProgress&) {}
void ECalFormPresenter::HideEraseProgress() {}
void ECalFormPresenter::RunCharacterizationInfo(const CharacterizationInfoForm&) {
  std::clog << "form not available: TCharacterizationInfo\n";
}
bool ECalFormPresenter::RunManageCharacterizations(ManageCharacterizationForm&) {
  std::clog << "form not available: TECalExchange\n";
  return false;
}
void ECalFormPresenter::ShowManageProgress(const ManageCharacterizationForm&) {}
void ECalFormPresenter::HideManageCharacterizations() {}
void ECalFormPresenter::RunCalVerStat(TCalVerStat&) { std::clog << "form not available: TCalVerStat\n"; }
void ECalFormPresenter::RunVoviZorSave(TVoviZorSave&) { std::clog << "form not available: TVoviZorSave\n"; }
void ECalFormPresenter::RunECalTemperature(TECalTemperature&) { std::clog << "form not available: TECalTemperature\n"; }
void ECalFormPresenter::RunRemoteModuleTest(TRemoteModuleTest&) {
  std::clog << "form not available: TRemoteModuleTest\n";
}

}  // namespace orbel
