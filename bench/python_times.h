// The figures of a Python timing script of bench/, run by the system's python3 with the
// lengths as arguments: it prints "<n> <nanoseconds>" per length. Empty when python3 or the
// script's modules are missing.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orbel::bench {

inline std::map<long, double> PythonTimes(const std::string& script, const std::vector<long>& lengths) {
  std::map<long, double> times;
  // Large mmap and trim thresholds keep glibc from returning the script's buffers to the
  // system after every call, so page faults do not count against it.
  std::string command = "MALLOC_MMAP_THRESHOLD_=33554432 MALLOC_TRIM_THRESHOLD_=4294967296 /usr/bin/python3 '";
  command += ORBEL_SOURCE_DIR;
  command += "/bench/" + script + "'";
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
