#pragma once
// A calibration module for the suites that run the built program: its image and the standards
// it shows (equal to its factory characterization) made by the independent image builder
// (tests/support/vovizor/module_image_builder.py, Python and numpy), as the emulated modules'
// control lines that plug it (platform/usb/emulator_control.h).
#include <filesystem>
#include <optional>
#include <string>

namespace orbel::test {

// The builder's files in `folder` for a module of `type` whose characterization has the plan
// "points:start:stop"; the lines "plug <id> ..." and "standards <id> ...", or nothing when
// the builder failed (no numpy, a bad plan).
std::optional<std::string> BuiltModuleLines(const std::filesystem::path& folder, const std::string& id, int type,
                                            const std::string& serial, const std::string& plan);

}  // namespace orbel::test
