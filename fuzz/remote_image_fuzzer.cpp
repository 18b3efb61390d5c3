// A remote module's ".acm" image of any bytes (the first byte the registered type) through the
// image reader: a header reads only with a plan that fits the type's factory area, every block
// then reads as that many points or fails, and nothing is read beyond the file.
#include <vector>

#include "fuzz_support.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/characterization_records.h"
#include "vovizor/remote/remote_image.h"
#include "vovizor/remote/remote_registration.h"

ORBEL_FUZZ_TARGET(remote_image, data, size) {
  using namespace orbel;
  if (size < 1) return;
  const int type = data[0] % 21;  // 20: a code outside the table
  const std::string path = RemoteImagePath("12345678", true);
  fuzz::WriteInput(path, {data + 1, size - 1});
  RemoteModuleImage image(path);
  if (!image.ReadHeader(type)) return;
  fuzz::Check(CheckedHeaderPoints(image.Header(), type, 0) > 0, "a header read has a plan of the type");
  fuzz::Check(image.Serial().size() == 8, "the serial is 8 characters");
  std::vector<double> frequencies;
  CharacterizationFrequencies(image.Header(), frequencies);
  std::vector<Complex> values;
  for (int block = 0; block < 20; ++block) {
    values.clear();
    const int result = image.ReadBlock(block, frequencies, values);
    fuzz::Check(result == kReadUncompensated || result == kReadFailed, "a block reads uncompensated or fails");
    if (result == kReadUncompensated) fuzz::Check(values.size() == frequencies.size(), "a block has every point");
  }
}
