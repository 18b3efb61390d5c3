#include "powertools/bitfile_file.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace orbel {

namespace {

constexpr const char* kStem = "mmZelPxiVnaFirmware-";
constexpr const char* kSuffix = ".lvbitx";

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TWrittenBitfile WriteFreshBitfile(const std::string& folder, const TResourceFile& resource) {
  TWrittenBitfile file;
  if (!resource.Exists() || resource.Size() == 0) return file;
  const std::string pattern = folder + kStem + "XXXXXX" + kSuffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemps creates with O_CREAT | O_EXCL: a planted file or link of the name is refused.
  const int fd = ::mkstemps(name.data(), static_cast<int>(std::char_traits<char>::length(kSuffix)));
  if (fd < 0) return file;
  file.path = name.data();
  const bool wrote = WriteAll(fd, resource.Data(), resource.Size());
  file.written = ::close(fd) == 0 && wrote;
  return file;
}

}  // namespace orbel
