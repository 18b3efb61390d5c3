#pragma once
// A minimal runner of numpy/scipy reference scripts for this suite: the script reads doubles
// from the file named by sys.argv[1] and writes doubles (numpy's tofile) to sys.argv[2].
#include <optional>
#include <string>
#include <vector>

namespace orbel::test {

// True when /usr/bin/python3 imports numpy and scipy.
bool HaveNumpy();

// The doubles the script wrote, or nothing when it failed.
std::optional<std::vector<double>> RunNumpy(const std::string& script,
                                            const std::vector<double>& input);

}  // namespace orbel::test
