# Builds the Windows Installer package of the tests with msitools' msibuild: no files, only a
# custom action that runs the program TV_MSI_RECORDER names with the properties msiexec was
# given, so the test sees what msiexec made of its command line. The program then fails and the
# installation stops.  Usage: cmake -DOUTPUT=recording.msi -P recording_package.cmake
file(REMOVE ${OUTPUT})
set(statements
  "CREATE TABLE `Property` (`Property` CHAR(72) NOT NULL, `Value` LONGCHAR NOT NULL PRIMARY KEY `Property`)"
  "INSERT INTO `Property` (`Property`, `Value`) VALUES ('ProductCode', '{6E0B8F43-2C1D-4A57-9B3E-7D21C5A4F810}')"
  "INSERT INTO `Property` (`Property`, `Value`) VALUES ('ProductName', 'Tolvane Ventrel test package')"
  "INSERT INTO `Property` (`Property`, `Value`) VALUES ('ProductVersion', '1.0.4')"
  "INSERT INTO `Property` (`Property`, `Value`) VALUES ('ProductLanguage', '1033')"
  "INSERT INTO `Property` (`Property`, `Value`) VALUES ('Manufacturer', 'Tolvane Ventrel tests')"
  "CREATE TABLE `CustomAction` (`Action` CHAR(72) NOT NULL, `Type` SHORT NOT NULL, `Source` CHAR(72), `Target` CHAR(255) PRIMARY KEY `Action`)"
  # 51: set a property from a formatted text; 50: run the program a property names.
  "INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FindRecorder', 51, 'RECORDER', '[%TV_MSI_RECORDER]')"
  "INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('Record', 50, 'RECORDER', 'msiexec:[AUTOLAUNCHAPP]|[LAUNCHAPPARGS]|[UILevel]|[OriginalDatabase]')"
  "CREATE TABLE `InstallExecuteSequence` (`Action` CHAR(72) NOT NULL, `Condition` CHAR(255), `Sequence` SHORT PRIMARY KEY `Action`)"
  "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('FindRecorder', 100)"
  "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('Record', 200)")
execute_process(COMMAND msibuild ${OUTPUT} -s "Tolvane Ventrel test package" "Tolvane Ventrel tests"
                        "x64;1033" "{0D7A9C52-4E3B-4F6A-8C1D-2B5E9F7A3C64}"
                COMMAND_ERROR_IS_FATAL ANY)
foreach(statement IN LISTS statements)
  execute_process(COMMAND msibuild ${OUTPUT} -q "${statement}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
