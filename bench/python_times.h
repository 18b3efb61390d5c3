// The figures of a Python timing script of bench/, run by the system's python3 with the
// lengths as arguments: it prints "<n> <nanoseconds>" per length. Empty when python3 or the
// script's modules are missing. The smoke run passes "--once" among the options: one call a
// length.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orbel::bench {

// options: words put before the lengths (the script's own switches), or empty.
inline std::map<long, double> PythonTimes(const std::string& script, const std::vector<long>& lengths,
                                          const std::string& options = {}) {
  std::map<long, double> times;
  // No mmap and a large trim threshold keep glibc from returning the script's buffers to the
  // system after every call, so page faults do not count against it (a threshold alone stops
  // at 32 MiB: larger buffers, such as a 2^21 transform's output, were still fresh each call).
  std::string command = "MALLOC_MMAP_MAX_=0 MALLOC_TRIM_THRESHOLD_=4294967296 /usr/bin/python3 '";
  command += ORBEL_SOURCE_DIR;
  command += "/bench/" + script + "'";
  if (!options.empty()) command += " " + options;
  for (long n : lengths) command += " " + std::to_string(n);
  command += " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return times;
  long n = 0;
  double ns = 0;
  while (std::fscanf(pipe, "%ld %lf", &n, &ns) == 2) times[n] = ns;
  pclose(pipe);
  return times;
}

}  // namespace orbel::bench
