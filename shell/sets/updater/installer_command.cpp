#include "shell/sets/updater/installer_command.hpp"

namespace tv::updater {
namespace {

std::vector<std::string> programModeArguments(InstallMode mode) {
  switch (mode) {
    case InstallMode::BasicUi:
      return {};
    case InstallMode::Quiet:
      return {"/S", "/R"};
    case InstallMode::Passive:
      return {"/P", "/R"};
  }
  return {};
}

std::string packageModeArgument(InstallMode mode) {
  switch (mode) {
    case InstallMode::BasicUi:
      return "/qb+";
    case InstallMode::Quiet:
      return "/quiet";
    case InstallMode::Passive:
      return "/passive";
  }
  return "/passive";
}

std::string doubleQuotes(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out;
}

}  // namespace

std::string InstallerCommand::parameterText() const {
  std::string out;
  for (std::size_t i = 0; i < parameters.size(); ++i) out += (i ? " " : "") + parameters[i];
  return out;
}

std::string quoteLaunchAppArgument(std::string_view argument) {
  if (argument.empty()) return "\"\"\"\"";
  if (argument.find_first_of(" \t\"") == std::string_view::npos) return std::string(argument);
  std::string escaped = doubleQuotes(argument);
  if (argument.front() == '-') {
    if (auto eq = escaped.find('='); eq != std::string::npos)
      return escaped.substr(0, eq + 1) + "\"\"" + escaped.substr(eq + 1) + "\"\"";
  }
  return "\"\"" + escaped + "\"\"";
}

InstallerCommand buildInstallerCommand(const InstallerFile& installer,
                                       const InstallerCommandInputs& inputs) {
  InstallerCommand command;
  if (installer.kind == InstallerKind::Program) {
    command.file = installer.path.string();
    command.parameters = programModeArguments(inputs.mode);
    command.parameters.push_back("/UPDATE");
    command.parameters.push_back("/ARGS");
    command.parameters.insert(command.parameters.end(), inputs.ownArguments.begin(),
                              inputs.ownArguments.end());
    command.parameters.insert(command.parameters.end(), inputs.installerArgs.begin(),
                              inputs.installerArgs.end());
    return command;
  }
  command.file = inputs.systemRoot ? *inputs.systemRoot + "\\System32\\msiexec.exe" : "msiexec.exe";
  // Quoted so a temporary folder with blanks in its path still reaches msiexec whole.
  command.parameters = {"/i", "\"" + installer.path.string() + "\"",
                        packageModeArgument(inputs.mode), "/promptrestart"};
  command.parameters.insert(command.parameters.end(), inputs.installerArgs.begin(),
                            inputs.installerArgs.end());
  command.parameters.push_back("AUTOLAUNCHAPP=True");
  std::string launchArgs;
  for (std::size_t i = 0; i < inputs.ownArguments.size(); ++i)
    launchArgs += (i ? " " : "") + quoteLaunchAppArgument(inputs.ownArguments[i]);
  command.parameters.push_back("LAUNCHAPPARGS=\"" + launchArgs + "\"");
  return command;
}

}  // namespace tv::updater
