/*
 * Builds the file and parameters that start a downloaded installer. A program gets its mode flags,
 * /UPDATE and /ARGS, then the running program's own arguments and the extra installer arguments. A
 * Windows Installer package goes to msiexec with its quoted path, mode flag, /promptrestart and
 * the extra arguments. Properties then ask it to relaunch the application, with its arguments
 * joined into one LAUNCHAPPARGS value.
 */
#include "shell/sets/updater/installer_command.hpp"

namespace tv::updater {
namespace {

std::vector<std::string> program_mode_arguments(InstallMode mode) {
  switch (mode) {
    case InstallMode::basic_ui:
      return {};
    case InstallMode::quiet:
      return {"/S", "/R"};
    case InstallMode::passive:
      return {"/P", "/R"};
  }
  return {};
}

std::string package_mode_argument(InstallMode mode) {
  switch (mode) {
    case InstallMode::basic_ui:
      return "/qb+";
    case InstallMode::quiet:
      return "/quiet";
    case InstallMode::passive:
      return "/passive";
  }
  return "/passive";
}

// Doubles every double quote, so a"b becomes a""b.
std::string double_quotes(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out;
}

}  // namespace

std::string InstallerCommand::parameter_text() const {
  std::string out;
  for (std::size_t i = 0; i < parameters.size(); ++i) out += (i ? " " : "") + parameters[i];
  return out;
}

// Quotes inside the LAUNCHAPPARGS="..." value are written doubled. Words without blanks, tabs or
// quotes pass as they are; others are wrapped in doubled quotes, so C:\My Dir becomes ""C:\My
// Dir"". An empty argument becomes """" so that it still counts.
std::string quote_launch_app_argument(std::string_view argument) {
  if (argument.empty()) return "\"\"\"\"";
  if (argument.find_first_of(" \t\"") == std::string_view::npos) return std::string(argument);
  std::string escaped = double_quotes(argument);
  // An option like --name=a b keeps its name bare and quotes only the value: --name=""a b"".
  if (argument.front() == '-') {
    if (auto eq = escaped.find('='); eq != std::string::npos)
      return escaped.substr(0, eq + 1) + "\"\"" + escaped.substr(eq + 1) + "\"\"";
  }
  return "\"\"" + escaped + "\"\"";
}

InstallerCommand build_installer_command(const InstallerFile& installer,
                                         const InstallerCommandInputs& inputs) {
  InstallerCommand command;
  if (installer.kind == InstallerKind::program) {
    command.file = installer.path.string();
    command.parameters = program_mode_arguments(inputs.mode);
    command.parameters.push_back("/UPDATE");
    command.parameters.push_back("/ARGS");
    command.parameters.insert(command.parameters.end(), inputs.own_arguments.begin(),
                              inputs.own_arguments.end());
    command.parameters.insert(command.parameters.end(), inputs.installer_args.begin(),
                              inputs.installer_args.end());
    return command;
  }
  // Without SYSTEMROOT only the bare name is given.
  command.file =
      inputs.system_root ? *inputs.system_root + "\\System32\\msiexec.exe" : "msiexec.exe";
  // Quoted so a temporary folder with blanks in its path still reaches msiexec whole.
  command.parameters = {"/i", "\"" + installer.path.string() + "\"",
                        package_mode_argument(inputs.mode), "/promptrestart"};
  command.parameters.insert(command.parameters.end(), inputs.installer_args.begin(),
                            inputs.installer_args.end());
  command.parameters.push_back("AUTOLAUNCHAPP=True");
  std::string launch_args;
  for (std::size_t i = 0; i < inputs.own_arguments.size(); ++i)
    launch_args += (i ? " " : "") + quote_launch_app_argument(inputs.own_arguments[i]);
  // Own arguments -v and "a b" give LAUNCHAPPARGS="-v ""a b""", the whole list inside one outer
  // pair of quotes.
  command.parameters.push_back("LAUNCHAPPARGS=\"" + launch_args + "\"");
  return command;
}

}  // namespace tv::updater
