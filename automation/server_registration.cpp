/*
 * Writes, removes and reads back the registry entries through which COM clients find the program
 * and its type library. Registration first builds the start command, reads the library text the
 * program carries and copies it to a file, and then saves the keys in one registry update.
 * Functions that can fail with a reason return it as text, and an empty optional means success;
 * LocalServerCommand is the exception, where empty means refusal. LoadRegisteredTypeLibrary later
 * reads the path that registration stored, so both have to build the same key.
 */
#include "automation/server_registration.h"

#include <cstdio>
#include <filesystem>
#include <variant>

#include "automation/application_classes.h"
#include "automation/type_library.h"
#include "automation/type_library_description.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/resource_file.h"
#include "platform/com/type_library_lookup.h"
#include "platform/ipc/registry.h"

namespace orbel::automation {
namespace {

// Major 1 and minor 0 give "1.0". The text serves as key name, folder name and Version value
// alike.
std::string VersionText(const typelib::Library& library) {
  return std::to_string(library.major) + "." + std::to_string(library.minor);
}

std::string TypeLibKey(const typelib::Library& library) {
  return "TypeLib\\" + com::GuidToBracedText(library.libid) + "\\" + VersionText(library);
}

// The program's type library: its text and its description.
struct CarriedLibrary {
  // The unparsed text is kept because registration writes exactly this to the copy.
  std::string text;
  typelib::Library library;
};

// Alternative 0 is the library and alternative 1 the reason it could not be read; callers test
// index().
std::variant<CarriedLibrary, std::string> ReadCarriedLibrary() {
  TResourceFile resource("TYPELIB");
  if (!resource.Exists() || !resource.Data()) return std::string("the program carries no type library");
  CarriedLibrary carried;
  // The resource is taken by pointer and size, so it needs no terminating zero.
  carried.text.assign(reinterpret_cast<const char*>(resource.Data()), resource.Size());
  auto parsed = typelib::ParseDescription(carried.text);
  if (parsed.index() == 1) return "the program's type library: " + std::get<1>(parsed);
  carried.library = std::move(std::get<0>(parsed));
  return carried;
}

}  // namespace

// "/opt/a b/prog" gives "\"/opt/a b/prog\" /Automation", while "/opt/prog" stays unquoted. An
// empty path is refused before front() is called, which needs at least one character.
std::optional<std::string> LocalServerCommand(std::string_view programPath) {
  if (programPath.empty() || programPath.front() != '/') return std::nullopt;
  bool blank = false;
  for (char c : programPath) {
    // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 names, would be
    // negative and count as control characters.
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    // Testing for the space is enough, since a tab or line break has already been refused as a
    // control character.
    blank = blank || c == ' ';
  }
  const std::string path(programPath);
  return (blank ? "\"" + path + "\"" : path) + " /Automation";
}

std::optional<std::string> RegisterServer(std::string_view programPath) {
  const std::optional<std::string> command = LocalServerCommand(programPath);
  if (!command) return "the program's path cannot be registered: " + std::string(programPath);
  auto carried = ReadCarriedLibrary();
  if (carried.index() == 1) return std::get<1>(carried);
  const typelib::Library& library = std::get<0>(carried).library;
  const std::string libid = com::GuidToBracedText(library.libid);
  const std::filesystem::path copy = platform::TypeLibraryFolder() / libid / VersionText(library) / "TYPELIB.txt";
  // The file is written before the registry is touched, so no key can name a copy that failed to
  // be written.
  if (auto fault = platform::WritePrivateFile(copy, std::get<0>(carried).text)) return fault;

  // Every class's description first, so that a run saves all its keys or none.
  for (const ApplicationClass& c : ApplicationClasses())
    if (!library.Find(c.info->iid)) return std::string("the type library lacks ") + c.coclass;
  return platform::UpdateRegistry(platform::RegistryRoot::ClassesRoot, [&](platform::RegistryTree& tree) {
    for (const ApplicationClass& c : ApplicationClasses()) {
      // Find is dereferenced without a test because the loop above has already returned if a class
      // was lacking.
      const std::string description = library.Find(c.info->iid)->coclass + " Object";
      const std::string clsid = "CLSID\\" + com::GuidToBracedText(c.clsid);
      tree.SetValue(clsid, "", description);
      tree.SetValue(clsid + "\\LocalServer32", "", *command);
      tree.SetValue(clsid + "\\LocalServer32", "ThreadingModel", "Single");
      tree.SetValue(c.progId, "", description);
      // ProgID and CLSID refer to each other, so a client can get from either one to the other.
      tree.SetValue(std::string(c.progId) + "\\CLSID", "", com::GuidToBracedText(c.clsid));
      tree.SetValue(clsid + "\\ProgID", "", c.progId);
      tree.SetValue(clsid + "\\Version", "", VersionText(library));
      tree.SetValue(clsid + "\\Typelib", "", libid);
    }
    const std::string key = TypeLibKey(library);
    tree.SetValue(key, "", library.help);
    // LoadRegisteredTypeLibrary reads this very value; a change to the key has to be made in both
    // places.
    tree.SetValue(key + "\\0\\linux", "", copy.string());
    tree.SetValue(key + "\\FLAGS", "", "0");
    tree.SetValue(key + "\\HELPDIR", "", std::filesystem::path(programPath).parent_path().string());
  });
}

std::optional<std::string> UnregisterServer() {
  return platform::UpdateRegistry(platform::RegistryRoot::ClassesRoot, [](platform::RegistryTree& tree) {
    for (const ApplicationClass& c : ApplicationClasses()) {
      // Deleting the tree takes LocalServer32, ProgID, Version and Typelib with it. A value that
      // RegisterServer adds outside these two trees would need its own removal here.
      tree.DeleteTree("CLSID\\" + com::GuidToBracedText(c.clsid));
      tree.DeleteTree(c.progId);
    }
  });
}

// A failure goes to stderr for both kinds of run, but the message box appears for a registration
// only, so removal runs without a dialog.
bool RunServerRegistration(ServerRun run, std::string_view programPath) {
  const std::optional<std::string> fault = run == ServerRun::Register ? RegisterServer(programPath) : UnregisterServer();
  if (fault) std::fprintf(stderr, "orbel: the automation server's registration failed: %s\n", fault->c_str());
  if (run == ServerRun::Register)
    ShowMessageBoxT(fault ? "COM server registration failed" : "COM server registered successfully",
                    "COM server registration", MB_OK | (fault ? MB_ICONWARNING : MB_ICONINFORMATION));
  return !fault;
}

bool LoadRegisteredTypeLibrary() {
  const LibraryInfo& library = kOrbelLibInfo;
  // The key comes from the compiled-in kOrbelLibInfo, while registration takes it from the carried
  // description. LIBID and version have to agree in both, or the entry is not found.
  const std::string key = "HKEY_CLASSES_ROOT\\TypeLib\\" + com::GuidToBracedText(library.libid) + "\\" +
                          std::to_string(library.major) + "." + std::to_string(library.minor) + "\\0\\linux";
  const std::optional<std::string> path = platform::ReadRegistryValue(key, "");
  // A missing value, an empty one and a relative path all count as not registered, and the lookup
  // is left unfilled.
  if (!path || path->empty() || path->front() != '/') return false;
  com::RegisterTypeLibrary(library.libid, library.major, library.minor, *path);
  return true;
}

}  // namespace orbel::automation
