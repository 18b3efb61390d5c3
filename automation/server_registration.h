#pragma once
// What a registration run writes: for each application class, under HKEY_CLASSES_ROOT,
//   CLSID\{clsid}                 @ = "<Coclass> Object"
//   CLSID\{clsid}\LocalServer32   @ = program path (quoted when it holds white space) + " /Automation"
//                                 ThreadingModel = "Single"
//   CLSID\{clsid}\ProgID          @ = ProgID
//   CLSID\{clsid}\Version         @ = "1.0"
//   CLSID\{clsid}\Typelib         @ = {LIBID}
//   <ProgID>                      @ = "<Coclass> Object"
//   <ProgID>\CLSID                @ = {clsid}
// and the type library: its text copied to <typelib folder>/{LIBID}/1.0/TYPELIB.txt and
//   TypeLib\{LIBID}\1.0           @ = help text
//   TypeLib\{LIBID}\1.0\0\linux   @ = the copy's path
//   TypeLib\{LIBID}\1.0\FLAGS     @ = "0"
//   TypeLib\{LIBID}\1.0\HELPDIR   @ = the program's folder
// One run saves all its keys or none.
#include <optional>
#include <string>
#include <string_view>

#include "app/startup/program_entry.h"

namespace orbel::automation {

// The registered start of the program: its absolute path, quoted when it holds white space,
// then " /Automation". Nothing for a path that is not absolute or holds a quote or a control
// character (no command line could carry it back).
std::optional<std::string> LocalServerCommand(std::string_view programPath);

// Nothing on success, else why the run failed (the registry then stays as it was).
std::optional<std::string> RegisterServer(std::string_view programPath);
// Removes the class and ProgID keys of the eight classes; the type library stays registered.
std::optional<std::string> UnregisterServer();

// The registration run of the program's entry: the registry work, the result box of a
// registration ("COM server registered successfully" or "COM server registration failed"),
// a failure's reason on stderr. True when the run succeeded.
bool RunServerRegistration(ServerRun run, std::string_view programPath);

// Fills the type-library lookup from the registry's entry of the program's library; false
// while the library is not registered.
bool LoadRegisteredTypeLibrary();

}  // namespace orbel::automation
