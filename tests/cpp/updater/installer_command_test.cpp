/*
 * Tests build_installer_command and quote_launch_app_argument. A program installer is run
 * directly, with flags chosen by the install mode. A Windows Installer package is run through
 * msiexec with /i and the quoted package path. The app's own arguments are passed inside
 * LAUNCHAPPARGS with every quote doubled.
 */
#include "shell/sets/updater/installer_command.hpp"

#include <gtest/gtest.h>

namespace tv::updater {
namespace {

TEST(InstallerCommand, InstallerProgramParametersByMode) {
  // passive and quiet add their flag and /R before /UPDATE /ARGS; basic_ui adds neither.
  const std::pair<InstallMode, const char*> cases[] = {
      {InstallMode::passive, "/P /R /UPDATE /ARGS"},
      {InstallMode::quiet, "/S /R /UPDATE /ARGS"},
      {InstallMode::basic_ui, "/UPDATE /ARGS"},
  };
  for (const auto& [mode, text] : cases) {
    InstallerCommandInputs in;
    in.mode = mode;
    auto c = build_installer_command({InstallerKind::program, "/tmp/u/setup.exe"}, in);
    EXPECT_EQ(c.file, "/tmp/u/setup.exe");
    EXPECT_EQ(c.parameter_text(), text);
  }
  // With the mode left at its default, the flags are passive ones. The own arguments follow /ARGS,
  // and the installer arguments come after them.
  InstallerCommandInputs in;
  in.own_arguments = {"--flag", "x"};
  in.installer_args = {"/D=C:\\Apps"};
  EXPECT_EQ(build_installer_command({InstallerKind::program, "s.exe"}, in).parameter_text(),
            "/P /R /UPDATE /ARGS --flag x /D=C:\\Apps");
}

TEST(InstallerCommand, WindowsInstallerPackageThroughMsiexec) {
  InstallerCommandInputs in;
  in.system_root = "C:\\Windows";
  // With system_root set, msiexec is looked up under its System32 folder. The path holding a blank
  // is wrapped in plain quotes.
  auto c = build_installer_command(
      {InstallerKind::windows_installer_package, "C:\\Users\\Ann Lee\\t\\u.msi"}, in);
  EXPECT_EQ(c.file, "C:\\Windows\\System32\\msiexec.exe");
  EXPECT_EQ(c.parameter_text(),
            "/i \"C:\\Users\\Ann Lee\\t\\u.msi\" /passive /promptrestart AUTOLAUNCHAPP=True "
            "LAUNCHAPPARGS=\"\"");

  // Without system_root, msiexec.exe is named bare.
  in.system_root.reset();
  in.mode = InstallMode::quiet;
  in.installer_args = {"ALLUSERS=1"};
  // Traced: "with blank" becomes ""with blank"", "-k=a b" becomes -k=""a b"" and the empty
  // argument becomes """". The whole list sits in one pair of quotes, hence the five quotes at the
  // end. The installer arguments come before AUTOLAUNCHAPP.
  in.own_arguments = {"plain", "with blank", "-k=a b", ""};
  c = build_installer_command({InstallerKind::windows_installer_package, "u.msi"}, in);
  EXPECT_EQ(c.file, "msiexec.exe");
  EXPECT_EQ(c.parameter_text(),
            "/i \"u.msi\" /quiet /promptrestart ALLUSERS=1 AUTOLAUNCHAPP=True "
            "LAUNCHAPPARGS=\"plain \"\"with blank\"\" -k=\"\"a b\"\" \"\"\"\"\"");
  in.mode = InstallMode::basic_ui;
  // The parameters run /i, path, mode flag, so index 2 is the flag for basic_ui.
  EXPECT_EQ(build_installer_command({InstallerKind::windows_installer_package, "u.msi"}, in)
                .parameters[2],
            "/qb+");
}

TEST(InstallerCommand, LaunchAppArgumentQuoting) {
  // An argument with no blank, tab or quote passes unchanged. Any other is wrapped in doubled
  // quotes, with inner quotes doubled. An option starting with "-" and holding "=" has only the
  // part after "=" wrapped. An empty argument becomes four quotes.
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
    EXPECT_EQ(quote_launch_app_argument(in), out);
  }
}

}  // namespace
}  // namespace tv::updater
