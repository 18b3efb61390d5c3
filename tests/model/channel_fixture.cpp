#include "channel_fixture.h"

#include "foundation/fast_ini.h"
#include "foundation/write_ini.h"

namespace orbel::test {

void RecordingCalData::SaveSetup(TFastIni& store, const std::string& section) const {
  WriteIniInteger(store, section, "RcvPowerOffset", 0, rcvPowerOffset);
}

void RecordingCalData::LoadSetup(TFastIni& store, const std::string& section) {
  rcvPowerOffset = store.ReadInteger(section, "RcvPowerOffset", 0);
}

RecordingParts::RecordingParts() { InstallChannelParts(this); }
RecordingParts::~RecordingParts() { InstallChannelParts(nullptr); }

std::unique_ptr<ChannelCalData> RecordingParts::CreateCalData(TChannel&) const {
  auto c = std::make_unique<RecordingCalData>();
  made.push_back(c.get());
  return c;
}

ChannelFixture::ChannelFixture() {
  InstallCableTable(&cables);
  channel = CreateFObject<TChannel>(nullptr, &window);
}

ChannelFixture::~ChannelFixture() {
  channel.reset();
  InstallCableTable(nullptr);
}

}  // namespace orbel::test
