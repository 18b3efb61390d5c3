// Reading the 2-port Touchstone files of fixture networks: good files in every number form,
// and damaged or hostile files that must load as nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/fixture_network.h"
#include "support/temp_dir.h"

namespace orbel {
namespace {

struct Read {
  bool ok = false;
  std::vector<double> f;
  std::vector<Complex> s11, s21, s12, s22;
};

Read ReadText(const test::TempDir& dir, const std::string& bytes) {
  const auto path = test::writeFile(dir / "net.s2p", bytes);
  Read r;
  r.ok = ReadTouchstone2Port(path.string(), r.f, r.s11, r.s21, r.s12, r.s22);
  return r;
}

TEST(TouchstoneRead, NumberFormsAndUnits) {
  test::TempDir dir;
  Read r = ReadText(dir, "! comment\r\n# MHz S RI R 50\r\n1 0.5 -0.5 1 0 0 1 0.25 0 ! tail\r\n\r\n2 0 0 0 0 0 0 0 0\r\n");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.f, (std::vector<double>{1e6, 2e6}));
  EXPECT_EQ(r.s11[0].re, 0.5);
  EXPECT_EQ(r.s11[0].im, -0.5);
  EXPECT_EQ(r.s22[0].re, 0.25);

  r = ReadText(dir, "# Hz S DB R 50\n10 -20 90 0 0 0 0 0 0\n");
  ASSERT_TRUE(r.ok);
  EXPECT_NEAR(r.s11[0].re, 0.0, 1e-12);
  EXPECT_NEAR(r.s11[0].im, 0.1, 1e-12);
}

TEST(TouchstoneRead, DamagedAndHostileFilesLoadNothing) {
  const std::string good = "1 1 0 1 0 1 0 1 0\n";
  std::string binary(4096, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 131 + 7);
  const struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"options only", "# GHz S MA R 50\n"},
      {"binary garbage", binary},
      {"good line then garbage", good + binary},
      {"truncated last line", good + "2 1 0 1 0 1"},
      {"ten numbers", "1 1 0 1 0 1 0 1 0 5\n"},
      {"text among numbers", "1 1 0 1 x 1 0 1 0\n"},
      {"not-a-number value", "1 nan 0 1 0 1 0 1 0\n"},
      {"infinite value", "1 1 0 inf 0 1 0 1 0\n"},
      {"overflowing value", "1 1e999 0 1 0 1 0 1 0\n"},
      {"frequencies not increasing", good + good},
      {"impedance parameters", "# GHz Z MA R 50\n" + good},
      // Finite in the file, beyond the double range once scaled to hertz.
      {"frequency overflowing in hertz", "# GHz S MA R 50\n" + good + "1e300 1 0 1 0 1 0 1 0\n"},
      {"magnitude overflowing in dB", "# GHz S DB R 50\n1 9e9 0 0 0 0 0 0 0\n"},
      {"ten-megabyte line", std::string(10 << 20, '7') + " 1 0 1 0 1 0 1 0\n"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    const Read r = ReadText(dir, c.bytes);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.f.empty() && r.s11.empty() && r.s21.empty() && r.s12.empty() && r.s22.empty()) << c.what;
  }
  Read missing;
  EXPECT_FALSE(ReadTouchstone2Port((dir / "missing.s2p").string(), missing.f, missing.s11, missing.s21, missing.s12,
                                   missing.s22));
}

}  // namespace
}  // namespace orbel
