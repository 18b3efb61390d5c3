#include "platform/ipc/registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <variant>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace orbel::platform {
namespace {

class Registry : public ::testing::Test {
protected:
  test::TempDir home{"orbel-registry"};
  test::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
  test::ScopedEnv machine{"ORBEL_MACHINE_REGISTRY", (home / "machine.reg").string()};
};

TEST_F(Registry, SavesWholeAndReadsBackOneSyntaxForEveryRoot) {
  ASSERT_EQ(UpdateRegistry(RegistryRoot::ClassesRoot,
                           [](RegistryTree& tree) {
                             EXPECT_TRUE(tree.SetValue("CLSID\\{X}\\LocalServer32", "", "\"/a b/orbel\" /Automation"));
                             EXPECT_TRUE(tree.SetValue("CLSID\\{X}\\LocalServer32", "ThreadingModel", "Single"));
                             EXPECT_TRUE(tree.SetValue("Orbel.Application", "", "quote \" back\\slash\nline"));
                           }),
            std::nullopt);
  struct stat st;
  ASSERT_EQ(::stat(RegistryFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(RegistryFilePath(RegistryRoot::ClassesRoot).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Key names in any case; values exactly as written.
  EXPECT_EQ(ReadRegistryValue("HKEY_CLASSES_ROOT\\clsid\\{x}\\localserver32", ""), "\"/a b/orbel\" /Automation");
  EXPECT_EQ(ReadRegistryValue("HKEY_CLASSES_ROOT\\CLSID\\{X}\\LocalServer32", "threadingmodel"), "Single");
  EXPECT_EQ(ReadRegistryValue("HKEY_CLASSES_ROOT\\Orbel.Application", ""), "quote \" back\\slash\nline");
  EXPECT_EQ(ReadRegistryValue("HKEY_CLASSES_ROOT\\CLSID\\{X}", ""), std::nullopt);  // keys stand alone
  EXPECT_EQ(ReadRegistryValue("HKEY_NOWHERE\\CLSID", ""), std::nullopt);

  // The user's root and the installation's, read alike; the machine's is never written.
  ASSERT_EQ(UpdateRegistry(RegistryRoot::CurrentUser,
                           [](RegistryTree& t) { t.SetValue("Software\\Stellwicktech\\PXI Orbel", "Path", "/u"); }),
            std::nullopt);
  test::writeFile(home / "machine.reg", "[Software\\Stellwicktech\\PXI Orbel]\n\"Path\"=\"/opt/orbel\"\n");
  ::chmod((home / "machine.reg").c_str(), 0644);
  EXPECT_EQ(ReadRegistryValue("HKEY_CURRENT_USER\\Software\\Stellwicktech\\PXI Orbel", "Path"), "/u");
  EXPECT_EQ(ReadRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Stellwicktech\\PXI Orbel", "Path"), "/opt/orbel");
  EXPECT_NE(UpdateRegistry(RegistryRoot::LocalMachine, [](RegistryTree&) {}), std::nullopt);

  // DeleteTree takes the key and those below it, not a sibling that shares its prefix.
  ASSERT_EQ(UpdateRegistry(RegistryRoot::ClassesRoot,
                           [](RegistryTree& t) {
                             t.SetValue("CLSID\\{X}", "", "x");
                             t.SetValue("CLSID\\{X}y", "", "y");
                             t.DeleteTree("clsid\\{x}");
                           }),
            std::nullopt);
  auto tree = ReadRegistry(RegistryRoot::ClassesRoot);
  ASSERT_EQ(tree.index(), 0u);
  EXPECT_FALSE(std::get<0>(tree).HasKey("CLSID\\{X}\\LocalServer32"));
  EXPECT_TRUE(std::get<0>(tree).HasKey("CLSID\\{X}y"));
  EXPECT_TRUE(std::get<0>(tree).HasKey("Orbel.Application"));
}

TEST_F(Registry, DamagedFilesAndOpenFoldersAreRefusedAndTheOldFileStays) {
  const char* damaged[] = {
      "\"v\"=\"x\"\n",                // a value before any key
      "[a]\n\"v\"=x\n",               // unquoted data
      "[a]\n\"v\"=\"x\n",             // unterminated
      "[a]\n\"v\"=\"\\q\"\n",         // unknown escape
      "[a]\n[A]\n",                   // a key twice
      "[a\\\\b]\n",                   // an empty part
      "[a]\n@=\"1\"\n@=\"2\"\n",      // a value twice
      "[a]\ngarbage\n",
      "[a]\n\"v\"=\"x\" trailing\n",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RegistryTree::Parse(text).index(), 1u);
  }
  // An update of a damaged file fails and leaves it as it was.
  ASSERT_EQ(UpdateRegistry(RegistryRoot::ClassesRoot, [](RegistryTree&) {}), std::nullopt);
  const auto file = RegistryFilePath(RegistryRoot::ClassesRoot);
  test::writeFile(file, damaged[7]);
  EXPECT_NE(UpdateRegistry(RegistryRoot::ClassesRoot, [](RegistryTree& t) { t.SetValue("b", "", "c"); }),
            std::nullopt);
  EXPECT_EQ(test::readFile(file), damaged[7]);

  // A file others may write is refused, read or written.
  test::writeFile(file, "[a]\n@=\"1\"\n");
  ::chmod(file.c_str(), 0622);
  EXPECT_EQ(ReadRegistryValue("HKEY_CLASSES_ROOT\\a", ""), std::nullopt);
  EXPECT_NE(UpdateRegistry(RegistryRoot::ClassesRoot, [](RegistryTree&) {}), std::nullopt);
  ::chmod(file.c_str(), 0600);
  EXPECT_EQ(ReadRegistryValue("HKEY_CLASSES_ROOT\\a", ""), "1");
  // So is a folder others may write.
  ::chmod(RegistryFolder().c_str(), 0777);
  EXPECT_NE(UpdateRegistry(RegistryRoot::ClassesRoot, [](RegistryTree&) {}), std::nullopt);
  ::chmod(RegistryFolder().c_str(), 0700);

  // A text read back from what the saver wrote is the same tree.
  RegistryTree tree;
  tree.SetValue("k\\l", "n", "\t\r\n\"\\");
  const auto again = RegistryTree::Parse(tree.Text());
  ASSERT_EQ(again.index(), 0u);
  EXPECT_EQ(std::get<0>(again).Value("K\\L", "N"), "\t\r\n\"\\");
  EXPECT_FALSE(tree.SetValue("a\\\\b", "", "x"));
  EXPECT_FALSE(tree.SetValue("a]", "", "x"));
}

}  // namespace
}  // namespace orbel::platform
