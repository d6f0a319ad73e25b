#include "shell/sets/dialog/dialog_options.hpp"

#include "shell/core/arguments.hpp"
#include "shell/sets/optional_arguments.hpp"

namespace tv::sets {

namespace {

using shell::Json;
using shell::platform::FileDialogOptions;
using shell::platform::FileFilter;
using shell::platform::MessageDialogOptions;
using shell::platform::MessageKind;

// Copies an optional member into `target`; false (with `error` set) on a wrong kind.
template <typename T>
bool take(const Json& object, std::string_view key, std::string_view command, T& target,
          std::string& error) {
  auto value = optional_member<T>(object, key, command);
  if (value.index() == 1) {
    error = std::get<1>(value);
    return false;
  }
  if (std::get<0>(value)) target = *std::get<0>(value);
  return true;
}

template <typename T>
bool take(const Json& object, std::string_view key, std::string_view command,
          std::optional<T>& target, std::string& error) {
  auto value = optional_member<T>(object, key, command);
  if (value.index() == 1) {
    error = std::get<1>(value);
    return false;
  }
  if (std::get<0>(value)) target = std::get<0>(value);
  return true;
}

std::string invalid(std::string_view key, std::string_view command, std::string_view reason) {
  return shell::invalid_args_text(key, command, reason);
}

}  // namespace

std::variant<FileDialogOptions, std::string> read_file_dialog_options(const Json& arguments,
                                                                      FileDialogOptions::Mode mode,
                                                                      std::string_view command) {
  FileDialogOptions result;
  result.mode = mode;
  const auto it = arguments.find("options");
  if (it == arguments.end() || it->is_null()) return result;
  const Json& options = *it;
  if (!options.is_object()) {
    return invalid("options", command, shell::invalid_type_reason(options, "struct DialogOptions"));
  }
  std::string error;
  if (!take(options, "title", command, result.title, error) ||
      !take(options, "defaultPath", command, result.default_path, error) ||
      !take(options, "canCreateDirectories", command, result.can_create_directories, error)) {
    return error;
  }
  if (mode == FileDialogOptions::Mode::open &&
      (!take(options, "multiple", command, result.multiple, error) ||
       !take(options, "directory", command, result.directory, error))) {
    return error;
  }
  if (const auto filters = options.find("filters");
      filters != options.end() && !filters->is_null()) {
    if (!filters->is_array()) {
      return invalid("options", command, shell::invalid_type_reason(*filters, "a sequence"));
    }
    for (const Json& entry : *filters) {
      const auto name = entry.is_object() ? entry.find("name") : entry.end();
      const auto extensions = entry.is_object() ? entry.find("extensions") : entry.end();
      if (!entry.is_object() || name == entry.end() || !name->is_string() ||
          extensions == entry.end() || !extensions->is_array()) {
        return invalid("options", command, "a filter needs a name and a list of extensions");
      }
      FileFilter filter{name->get<std::string>(), {}};
      for (const Json& extension : *extensions) {
        if (!extension.is_string()) {
          return invalid("options", command, shell::invalid_type_reason(extension, "a string"));
        }
        filter.extensions.push_back(extension.get<std::string>());
      }
      result.filters.push_back(std::move(filter));
    }
  }
  return result;
}

std::variant<MessageDialogOptions, std::string> read_message_dialog_options(
    const Json& arguments, std::string_view command, const std::string& default_title) {
  MessageDialogOptions result;
  const auto it = arguments.find("message");
  if (it == arguments.end()) {
    return invalid("message", command, shell::missing_key_reason(command, "message"));
  }
  if (!it->is_string()) {
    return invalid("message", command, shell::invalid_type_reason(*it, "a string"));
  }
  result.message = it->get<std::string>();

  std::string error;
  std::optional<std::string> title;
  std::optional<std::string> kind;
  if (!take(arguments, "title", command, title, error) ||
      !take(arguments, "kind", command, kind, error)) {
    return error;
  }
  result.title = title.value_or(default_title);
  if (!kind || *kind == "info") {
    result.kind = MessageKind::info;
  } else if (*kind == "warning") {
    result.kind = MessageKind::warning;
  } else if (*kind == "error") {
    result.kind = MessageKind::error;
  } else {
    return invalid("kind", command,
                   "unknown variant `" + *kind + "`, expected one of `info`, `warning`, `error`");
  }

  std::optional<std::string> accept;
  std::optional<std::string> reject;
  if (command == "ask") {
    result.buttons = MessageDialogOptions::Buttons::yes_no;
    if (!take(arguments, "yesButtonLabel", command, accept, error) ||
        !take(arguments, "noButtonLabel", command, reject, error)) {
      return error;
    }
    result.accept_label = accept.value_or("Yes");
    result.reject_label = reject.value_or("No");
  } else if (command == "confirm") {
    result.buttons = MessageDialogOptions::Buttons::ok_cancel;
    if (!take(arguments, "okButtonLabel", command, accept, error) ||
        !take(arguments, "cancelButtonLabel", command, reject, error)) {
      return error;
    }
    result.accept_label = accept.value_or("Ok");
    result.reject_label = reject.value_or("Cancel");
  } else {
    result.buttons = MessageDialogOptions::Buttons::ok;
    if (!take(arguments, "okButtonLabel", command, accept, error)) return error;
    result.accept_label = accept.value_or("Ok");
  }
  return result;
}

}  // namespace tv::sets
