/*
 * Runs the Python image builder to write a module's files and puts the paths of two of them into
 * the control lines; without numpy, or when the script ends with a non-zero code, the result is
 * empty instead.
 */
#include "support/built_module.h"

#include "support/python_reference.h"
#include "support/temp_dir.h"

namespace orbel::test {

std::optional<std::string> BuiltModuleLines(const std::filesystem::path& folder, const std::string& id, int type,
                                            const std::string& serial, const std::string& plan) {
  const std::filesystem::path builder = std::filesystem::path(ORBEL_SOURCE_DIR) / "tests/support/vovizor/module_image_builder.py";
  // The file names come from `id`, so two modules in one folder need different ids.
  const std::filesystem::path image = folder / (id + ".bin"), standards = folder / (id + "_standards.txt");
  // numpy is asked for first, so without it the script is neither read nor started.
  if (!PythonHasModule("numpy") ||
      RunPythonScript(readFile(builder), {"build", "--type", std::to_string(type), "--serial", serial, "--plan", plan,
                                          image, standards, folder / (id + "_values.txt")}) != 0)
    return std::nullopt;
  return "plug " + id + " type=" + std::to_string(type) + " serial=" + serial + " image=" + image.string() +
         "\nstandards " + id + " file=" + standards.string() + "\n";
}

}  // namespace orbel::test
