/*
 * Writes broken COM registrations into a class registry under a temporary home and checks which
 * HRESULT an activation then ends with. Each case rebuilds the class keys, resolves the ProgID to
 * a CLSID and passes that to ConnectToClass, which has to fail without a connection. The closing
 * steps look for files the started command left behind, then spoil the registry file itself and
 * try the command splitter alone.
 */
#include "platform/com/bridge_client.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ipc/registry.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace orbel::com {
namespace {

const char* const kClass = "{11111111-2222-3333-4444-555555555555}";

struct ActivationCase {
  const char* what;
  const char* localServer;  // null: the class has no keys
  HRESULT hr;
};

TEST(Activation, ABrokenRegistrationFailsAsTheSystemWouldAndRunsNoShell) {
  test::TempDir home{"orbel-activation"};
  test::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
  const std::string marker = (home / "b").string();
  // Split at blanks, this is touch with two file names under home, "a$(touch" and "b)". A shell
  // would instead run the inner touch and make "b", the marker.
  const std::string hostile = "/usr/bin/touch " + (home / "a$(touch ").string() + marker + ")";
  const ActivationCase cases[] = {
      {"a ProgID naming a missing CLSID", nullptr, REGDB_E_CLASSNOTREG},
      {"a missing program", "/nonexistent/orbel /Automation", CO_E_SERVER_EXEC_FAILURE},
      {"a relative program", "orbel /Automation", CO_E_SERVER_EXEC_FAILURE},
      {"an unbalanced quote", "\"/usr/bin/orbel /Automation", REGDB_E_CLASSNOTREG},
      {"shell metacharacters", hostile.c_str(), CO_E_SERVER_EXEC_FAILURE},
  };
  ActivationSettings settings;
  settings.timeout = std::chrono::milliseconds(300);
  for (const ActivationCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(platform::UpdateRegistry(platform::RegistryRoot::ClassesRoot,
                                       [&](platform::RegistryTree& tree) {
                                         // Clears the class keys of the case before. The ProgID is
                                         // written again, so the lookup below succeeds even where
                                         // the class itself is missing.
                                         tree.DeleteTree("CLSID");
                                         tree.SetValue("Test.Application\\CLSID", "", kClass);
                                         if (!c.localServer) return;
                                         tree.SetValue(std::string("CLSID\\") + kClass, "", "Test Object");
                                         tree.SetValue(std::string("CLSID\\") + kClass + "\\LocalServer32", "",
                                                       c.localServer);
                                       }),
              std::nullopt);
    const std::optional<Guid> clsid = ClsidFromProgId("Test.Application");
    ASSERT_TRUE(clsid.has_value());
    const Activation a = ConnectToClass(*clsid, settings);
    EXPECT_EQ(a.hr, c.hr) << a.why;
    EXPECT_FALSE(a.connection.has_value());
  }
  // The metacharacters reached touch as the words they are; no shell ran the second touch.
  EXPECT_TRUE(std::filesystem::exists(home / "a$(touch"));
  EXPECT_FALSE(std::filesystem::exists(marker));

  // A damaged registry and an unknown ProgID name no class.
  EXPECT_EQ(ClsidFromProgId("Unknown.Application"), std::nullopt);
  // Comes after the lookups that need the ProgID, as it overwrites the whole classes file.
  test::writeFile(platform::RegistryFilePath(platform::RegistryRoot::ClassesRoot), "[damaged\n");
  EXPECT_EQ(ClsidFromProgId("Test.Application"), std::nullopt);
  EXPECT_EQ(SplitServerCommand("\"/a b/orbel\" /Automation"), (std::vector<std::string>{"/a b/orbel", "/Automation"}));
  EXPECT_EQ(SplitServerCommand("  "), std::nullopt);
}

}  // namespace
}  // namespace orbel::com
