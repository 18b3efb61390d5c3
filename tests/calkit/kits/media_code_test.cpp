// The media codes are one set: a kit's standards and a trace's delay both name them, so both
// headers build together and the stored values stay 0 (coaxial) and 1 (waveguide).
#include "calkit/kits/cal_std.h"
#include "foundation/settings/fast_ini.h"
#include "trace/trace.h"

#include <gtest/gtest.h>

#include <string>

namespace orbel::test {
namespace {

TEST(MediaCode, StandardStoresAndReadsTheSharedCodes) {
  const struct {
    MediaCode code;
    const char* stored;
  } cases[] = {{kMediaCoaxial, "0"}, {kMediaWaveguide, "1"}};
  for (const auto& c : cases) {
    auto s = CreateFObject<TCalStd>(nullptr);
    s->StdMedia = c.code;
    TFastIni store;
    s->Save(store, "STD01");
    EXPECT_EQ(store.ReadString("STD01", "StdMedia", "?"), c.stored);

    auto back = CreateFObject<TCalStd>(nullptr);
    back->StdMedia = c.code == kMediaCoaxial ? kMediaWaveguide : kMediaCoaxial;
    back->Load(store, "STD01");
    EXPECT_EQ(back->StdMedia, c.code) << c.stored;
  }
}

}  // namespace
}  // namespace orbel::test
