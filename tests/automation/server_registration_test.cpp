#include "automation/server_registration.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <variant>

#include "automation/application_classes.h"
#include "automation/type_library.h"
#include "foundation/alerts/message_boxes.h"
#include "platform/com/type_library_lookup.h"
#include "platform/ipc/registry.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace orbel::automation {
namespace {

class BoxRecorder final : public MessageBoxPresenter {
public:
  int Show(const std::string& text, const std::string& caption, int flags) override {
    texts.push_back(caption + ": " + text + (flags & MB_ICONWARNING ? " (warning)" : ""));
    return IDOK;
  }
  std::vector<std::string> texts;
};

class ServerRegistration : public ::testing::Test {
protected:
  ServerRegistration() { SetMessageBoxPresenter(&boxes); }
  ~ServerRegistration() override { SetMessageBoxPresenter(nullptr); }

  platform::RegistryTree Classes() {
    auto tree = platform::ReadRegistry(platform::RegistryRoot::ClassesRoot);
    EXPECT_EQ(tree.index(), 0u);
    return tree.index() == 0 ? std::get<0>(tree) : platform::RegistryTree{};
  }

  orbel::test::TempDir home{"orbel-regserver"};
  orbel::test::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
  BoxRecorder boxes;
};

TEST_F(ServerRegistration, WritesTheKeysOfAllEightClassesAndTheTypeLibrary) {
  ASSERT_TRUE(RunServerRegistration(ServerRun::Register, "/opt/my orbel/orbel"));
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"COM server registration: COM server registered successfully"});
  const platform::RegistryTree tree = Classes();
  ASSERT_EQ(ApplicationClasses().size(), 8u);
  const std::string libid = "{6DF23ADF-467C-416A-9E3C-BD8CBF412423}";
  for (const ApplicationClass& c : ApplicationClasses()) {
    SCOPED_TRACE(c.progId);
    const std::string clsid = com::GuidToBracedText(c.clsid);
    const std::string key = "CLSID\\" + clsid;
    const std::string description = std::string(c.coclass) + " Object";
    EXPECT_EQ(tree.Value(key), description);
    EXPECT_EQ(tree.Value(key + "\\LocalServer32"), "\"/opt/my orbel/orbel\" /Automation");
    EXPECT_EQ(tree.Value(key + "\\LocalServer32", "ThreadingModel"), "Single");
    EXPECT_EQ(tree.Value(c.progId), description);
    EXPECT_EQ(tree.Value(std::string(c.progId) + "\\CLSID"), clsid);
    EXPECT_EQ(tree.Value(key + "\\ProgID"), c.progId);
    EXPECT_EQ(tree.Value(key + "\\Version"), "1.0");
    EXPECT_EQ(tree.Value(key + "\\Typelib"), libid);
  }
  // Exactly those keys, and the type library's four.
  EXPECT_EQ(tree.Keys().size(), 8u * 7u + 4u);
  EXPECT_EQ(tree.Value("TypeLib\\" + libid + "\\1.0"), "Orbel Type Library");
  EXPECT_EQ(tree.Value("TypeLib\\" + libid + "\\1.0\\HELPDIR"), "/opt/my orbel");
  const auto copy = tree.Value("TypeLib\\" + libid + "\\1.0\\0\\linux");
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(*copy, (platform::TypeLibraryFolder() / libid / "1.0" / "TYPELIB.txt").string());
  EXPECT_EQ(orbel::test::readFile(*copy), orbel::test::readFile(ORBEL_TYPE_LIBRARY));

  // The lookup of late binding is filled from there.
  com::UnregisterTypeLibrary(kOrbelLibInfo.libid, 1, 0);
  ASSERT_TRUE(LoadRegisteredTypeLibrary());
  EXPECT_EQ(com::RegisteredTypeLibraryPath(kOrbelLibInfo.libid, 1, 0), *copy);
  com::UnregisterTypeLibrary(kOrbelLibInfo.libid, 1, 0);

  // Unregistration removes the class and ProgID keys, and keeps the type library.
  ASSERT_TRUE(RunServerRegistration(ServerRun::Unregister, ""));
  EXPECT_EQ(boxes.texts.size(), 1u);  // no message
  const platform::RegistryTree after = Classes();
  EXPECT_EQ(after.Keys().size(), 4u);
  EXPECT_EQ(after.Value("TypeLib\\" + libid + "\\1.0\\0\\linux"), copy);
  EXPECT_TRUE(LoadRegisteredTypeLibrary());
  com::UnregisterTypeLibrary(kOrbelLibInfo.libid, 1, 0);
}

TEST_F(ServerRegistration, AFailedRunSavesNothingAndSaysSo) {
  EXPECT_EQ(LocalServerCommand("/usr/bin/orbel"), "/usr/bin/orbel /Automation");
  EXPECT_EQ(LocalServerCommand("orbel"), std::nullopt);
  EXPECT_EQ(LocalServerCommand("/a\"b"), std::nullopt);
  EXPECT_EQ(LocalServerCommand("/a\nb"), std::nullopt);

  ASSERT_TRUE(RunServerRegistration(ServerRun::Register, "/opt/orbel"));
  const std::string before = orbel::test::readFile(platform::RegistryFilePath(platform::RegistryRoot::ClassesRoot));
  // A registry folder that others may write, and one whose lock cannot be written (the tests
  // may run as root, whom no mode bit stops): both runs fail, and the old file stays whole.
  const auto folder = platform::RegistryFolder();
  const auto lock = folder / "classes.reg.lock";
  const std::function<void()> blocks[] = {
      [&] { ::chmod(folder.c_str(), 0777); },
      [&] {
        std::filesystem::remove(lock);
        std::filesystem::create_directory(lock);
      },
  };
  for (const auto& block : blocks) {
    block();
    EXPECT_FALSE(RunServerRegistration(ServerRun::Register, "/opt/other"));
    EXPECT_FALSE(RunServerRegistration(ServerRun::Unregister, ""));
    ::chmod(folder.c_str(), 0700);
    std::filesystem::remove(lock);
    EXPECT_EQ(orbel::test::readFile(platform::RegistryFilePath(platform::RegistryRoot::ClassesRoot)), before);
    EXPECT_EQ(boxes.texts.back(), "COM server registration: COM server registration failed (warning)");
  }
  // A path no command line can carry registers nothing.
  EXPECT_FALSE(RunServerRegistration(ServerRun::Register, "relative/orbel"));
  EXPECT_EQ(orbel::test::readFile(platform::RegistryFilePath(platform::RegistryRoot::ClassesRoot)), before);
}

}  // namespace
}  // namespace orbel::automation
