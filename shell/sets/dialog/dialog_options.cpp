/*
 * Turns the JSON arguments of the dialog commands into platform dialog options. File dialogs read
 * an optional `options` object: its plain members through OptionalMembers, and its `filters` list
 * by hand. Message dialogs read `message`, `title` and `kind`, then the button labels that the
 * command name selects. Each reader stops at the first member of the wrong kind and returns the
 * reader's rejection text, so a call yields either complete options or one error.
 */
#include "shell/sets/dialog/dialog_options.hpp"

namespace tv::sets {

namespace {

using shell::ArgumentReader;
using shell::Json;
using shell::platform::FileDialogOptions;
using shell::platform::FileFilter;
using shell::platform::MessageDialogOptions;
using shell::platform::MessageKind;

// Reads optional members into their targets, one after another; the first member of a wrong kind
// gives the rejection text, and the members after it are not read.
class OptionalMembers {
 public:
  explicit OptionalMembers(const ArgumentReader& members) : members_(members) {}

  // For plain targets, an absent member leaves the target's default and a present one is moved in.
  // After an error is recorded, later reads do nothing.
  template <typename T>
  OptionalMembers& read(std::string_view key, T& target) {
    if (!error_) {
      auto value = members_.optional<T>(key);
      if (!value) {
        error_ = std::move(value.error());
      } else if (*value) {
        target = std::move(**value);
      }
    }
    return *this;
  }

  // This more specialized overload is chosen for std::optional targets: the member is read as T
  // and the engaged optional is moved over whole.
  template <typename T>
  OptionalMembers& read(std::string_view key, std::optional<T>& target) {
    if (!error_) {
      auto value = members_.optional<T>(key);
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
  const ArgumentReader& members_;
  std::optional<std::string> error_;
};

// An absent `filters` gives an empty list. Each entry must be an object with a string `name` and
// an array `extensions` of strings; e.g. {name:"Images",extensions:["png"]} gives one filter. The
// first bad entry or extension rejects the whole list.
shell::Result<std::vector<FileFilter>> read_filters(const ArgumentReader& options) {
  std::vector<FileFilter> result;
  const Json* filters = options.optional_value("filters");
  if (!filters) return result;
  if (!filters->is_array()) return options.refuse_type("filters", *filters, "a sequence");
  for (const Json& entry : *filters) {
    if (!entry.is_object()) return options.refuse_type("filters", entry, "struct Filter");
    const ArgumentReader filter = options.members_of(entry);
    auto name = filter.required<std::string>("name");
    if (!name) return shell::unexpected(std::move(name.error()));
    // Read as raw JSON so that its array shape and each element can be checked here.
    auto extensions = filter.value("extensions");
    if (!extensions) return shell::unexpected(std::move(extensions.error()));
    if (!(*extensions)->is_array())
      return filter.refuse_type("extensions", **extensions, "a sequence");
    FileFilter read{*std::move(name), {}};
    for (const Json& extension : **extensions) {
      if (!extension.is_string()) return filter.refuse_type("extensions", extension, "a string");
      read.extensions.push_back(extension.get<std::string>());
    }
    result.push_back(std::move(read));
  }
  return result;
}

}  // namespace

shell::Result<FileDialogOptions> read_file_dialog_options(const ArgumentReader& arguments,
                                                          FileDialogOptions::Mode mode) {
  FileDialogOptions result;
  result.mode = mode;
  auto options = arguments.optional_object("options", "struct DialogOptions");
  if (!options) return shell::unexpected(std::move(options.error()));
  // When no `options` object is given, the result still carries `mode` and every other field keeps
  // its default.
  if (!*options) return result;
  OptionalMembers members(**options);
  members.read("title", result.title)
      .read("defaultPath", result.default_path)
      .read("canCreateDirectories", result.can_create_directories);
  // `multiple` and `directory` are read only for open; for save they are ignored even if present.
  if (mode == FileDialogOptions::Mode::open) {
    members.read("multiple", result.multiple).read("directory", result.directory);
  }
  // Checked before the filters, so a bad plain member is the error reported even when the filters
  // are also wrong.
  if (members.error()) return shell::unexpected(*members.error());
  auto filters = read_filters(**options);
  if (!filters) return shell::unexpected(std::move(filters.error()));
  result.filters = *std::move(filters);
  return result;
}

shell::Result<MessageDialogOptions> read_message_dialog_options(const ArgumentReader& arguments,
                                                                const std::string& default_title) {
  MessageDialogOptions result;
  auto message = arguments.required<std::string>("message");
  if (!message) return shell::unexpected(std::move(message.error()));
  result.message = *std::move(message);

  OptionalMembers members(arguments);
  // Read into optionals so that an absent title falls back to `default_title` and an absent kind
  // to info.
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
    // Any other kind, e.g. "fatal", is refused with a text naming the three accepted values.
    return arguments.refuse(
        "kind", "unknown variant `" + *kind + "`, expected one of `info`, `warning`, `error`");
  }

  // The command picks the buttons: ask gives yes/no, confirm gives ok/cancel, and anything else
  // gets a single ok. Each label keeps its default unless the page passes its own.
  const std::string_view command = arguments.command();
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
  // Catches a label of the wrong kind from whichever branch ran.
  if (members.error()) return shell::unexpected(*members.error());
  return result;
}

}  // namespace tv::sets
