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

// Reads optional members of one object into their targets, one after another; the first member
// of a wrong kind gives the rejection text, and the members after it are not read.
class OptionalMembers {
 public:
  OptionalMembers(const Json& object, std::string_view command)
      : object_(object), command_(command) {}

  template <typename T>
  OptionalMembers& read(std::string_view key, T& target) {
    if (!error_) {
      auto value = optional_member<T>(object_, key, command_);
      if (!value) {
        error_ = std::move(value.error());
      } else if (*value) {
        target = std::move(**value);
      }
    }
    return *this;
  }

  template <typename T>
  OptionalMembers& read(std::string_view key, std::optional<T>& target) {
    if (!error_) {
      auto value = optional_member<T>(object_, key, command_);
      if (!value) {
        error_ = std::move(value.error());
      } else if (*value) {
        target = std::move(*value);
      }
    }
    return *this;
  }

  const std::optional<std::string>& error() const { return error_; }

 private:
  const Json& object_;
  std::string_view command_;
  std::optional<std::string> error_;
};

shell::unexpected<std::string> invalid(std::string_view key, std::string_view command,
                                       std::string_view reason) {
  return shell::unexpected(shell::invalid_args_text(key, command, reason));
}

}  // namespace

shell::Result<FileDialogOptions> read_file_dialog_options(const Json& arguments,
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
  OptionalMembers members(options, command);
  members.read("title", result.title)
      .read("defaultPath", result.default_path)
      .read("canCreateDirectories", result.can_create_directories);
  if (mode == FileDialogOptions::Mode::open) {
    members.read("multiple", result.multiple).read("directory", result.directory);
  }
  if (members.error()) return shell::unexpected(*members.error());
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

shell::Result<MessageDialogOptions> read_message_dialog_options(const Json& arguments,
                                                                std::string_view command,
                                                                const std::string& default_title) {
  MessageDialogOptions result;
  const auto it = arguments.find("message");
  if (it == arguments.end()) {
    return invalid("message", command, shell::missing_key_reason(command, "message"));
  }
  if (!it->is_string()) {
    return invalid("message", command, shell::invalid_type_reason(*it, "a string"));
  }
  result.message = it->get<std::string>();

  OptionalMembers members(arguments, command);
  std::optional<std::string> title;
  std::optional<std::string> kind;
  if (members.read("title", title).read("kind", kind).error()) {
    return shell::unexpected(*members.error());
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
    members.read("yesButtonLabel", accept).read("noButtonLabel", reject);
    result.accept_label = accept.value_or("Yes");
    result.reject_label = reject.value_or("No");
  } else if (command == "confirm") {
    result.buttons = MessageDialogOptions::Buttons::ok_cancel;
    members.read("okButtonLabel", accept).read("cancelButtonLabel", reject);
    result.accept_label = accept.value_or("Ok");
    result.reject_label = reject.value_or("Cancel");
  } else {
    result.buttons = MessageDialogOptions::Buttons::ok;
    members.read("okButtonLabel", accept);
    result.accept_label = accept.value_or("Ok");
  }
  if (members.error()) return shell::unexpected(*members.error());
  return result;
}

}  // namespace tv::sets
