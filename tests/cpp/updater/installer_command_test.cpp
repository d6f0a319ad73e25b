#include "shell/sets/updater/installer_command.hpp"

#include <gtest/gtest.h>

namespace tv::updater {
namespace {

TEST(InstallerCommand, InstallerProgramParametersByMode) {
  const std::pair<InstallMode, const char*> cases[] = {
      {InstallMode::Passive, "/P /R /UPDATE /ARGS"},
      {InstallMode::Quiet, "/S /R /UPDATE /ARGS"},
      {InstallMode::BasicUi, "/UPDATE /ARGS"},
  };
  for (const auto& [mode, text] : cases) {
    InstallerCommandInputs in;
    in.mode = mode;
    auto c = buildInstallerCommand({InstallerKind::Program, "/tmp/u/setup.exe"}, in);
    EXPECT_EQ(c.file, "/tmp/u/setup.exe");
    EXPECT_EQ(c.parameterText(), text);
  }
  InstallerCommandInputs in;
  in.ownArguments = {"--flag", "x"};
  in.installerArgs = {"/D=C:\\Apps"};
  EXPECT_EQ(buildInstallerCommand({InstallerKind::Program, "s.exe"}, in).parameterText(),
            "/P /R /UPDATE /ARGS --flag x /D=C:\\Apps");
}

TEST(InstallerCommand, WindowsInstallerPackageThroughMsiexec) {
  InstallerCommandInputs in;
  in.systemRoot = "C:\\Windows";
  auto c = buildInstallerCommand(
      {InstallerKind::WindowsInstallerPackage, "C:\\Users\\Ann Lee\\t\\u.msi"}, in);
  EXPECT_EQ(c.file, "C:\\Windows\\System32\\msiexec.exe");
  EXPECT_EQ(c.parameterText(),
            "/i \"C:\\Users\\Ann Lee\\t\\u.msi\" /passive /promptrestart AUTOLAUNCHAPP=True "
            "LAUNCHAPPARGS=\"\"");

  in.systemRoot.reset();
  in.mode = InstallMode::Quiet;
  in.installerArgs = {"ALLUSERS=1"};
  in.ownArguments = {"plain", "with blank", "-k=a b", ""};
  c = buildInstallerCommand({InstallerKind::WindowsInstallerPackage, "u.msi"}, in);
  EXPECT_EQ(c.file, "msiexec.exe");
  EXPECT_EQ(c.parameterText(),
            "/i \"u.msi\" /quiet /promptrestart ALLUSERS=1 AUTOLAUNCHAPP=True "
            "LAUNCHAPPARGS=\"plain \"\"with blank\"\" -k=\"\"a b\"\" \"\"\"\"\"");
  in.mode = InstallMode::BasicUi;
  EXPECT_EQ(
      buildInstallerCommand({InstallerKind::WindowsInstallerPackage, "u.msi"}, in).parameters[2],
      "/qb+");
}

TEST(InstallerCommand, LaunchAppArgumentQuoting) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},
      {"", "\"\"\"\""},
      {"a b", "\"\"a b\"\""},
      {"tab\there", "\"\"tab\there\"\""},
      {"say \"hi\"", "\"\"say \"\"hi\"\"\"\""},
      {"--name=a b", "--name=\"\"a b\"\""},
      {"-x", "-x"},
      {"x=a b", "\"\"x=a b\"\""},  // only an option gets the quotes after its "="
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(quoteLaunchAppArgument(in), out);
  }
}

}  // namespace
}  // namespace tv::updater
