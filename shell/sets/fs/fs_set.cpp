#include "shell/sets/fs/fs_set.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/core/arguments.hpp"
#include "shell/sets/fs/file_writer.hpp"
#include "shell/sets/fs/open_file.hpp"
#include "shell/sets/fs/path_argument.hpp"

namespace tv::sets {

namespace {

using shell::Bytes;
using shell::Json;

std::string forbidden_path_text(std::string_view path) {
  return "forbidden path: " + std::string(path) +
         " (files may be written only where the user chose in a dialog during this run)";
}

// The values of a call: beside the raw body for a byte call, else the JSON arguments.
const Json& values_of(const shell::Call& call) {
  return call.arguments.is_raw() ? call.arguments.beside : call.arguments.json;
}

class FsSet final : public shell::CommandSet {
 public:
  explicit FsSet(std::shared_ptr<FsRunTimeScope> scope) : scope_(std::move(scope)) {}

  std::string name() const override { return "fs"; }

  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    if (command == "write_file" || command == "write_text_file") {
      write_whole_file(call, app, command == "write_text_file");
    } else if (command == "open") {
      open(call, app);
    } else if (command == "write") {
      write(call, app);
    } else {
      return false;
    }
    return true;
  }

 private:
  // The path the page means, when it is one the user picked: `path` as sent, or percent-decoded
  // (the page may encode it as a URI component). Otherwise the rejection text.
  shell::Result<std::string> admitted_path(const shell::Call& call) const {
    const Json& values = values_of(call);
    const auto it = values.find("path");
    if (it == values.end()) {
      return shell::unexpected(shell::invalid_args_text(
          "path", call.command_name(), shell::missing_key_reason(call.command_name(), "path")));
    }
    if (!it->is_string()) {
      return shell::unexpected(shell::invalid_args_text(
          "path", call.command_name(), shell::invalid_type_reason(*it, "a string")));
    }
    const std::string sent = it->get<std::string>();
    if (scope_->admits(sent)) return sent;
    if (auto decoded = decode_path_argument(sent); decoded && scope_->admits(*decoded)) {
      return *std::move(decoded);
    }
    return shell::unexpected(forbidden_path_text(sent));
  }

  void write_whole_file(shell::Call& call, shell::AppHandle& app, bool text) {
    auto path = admitted_path(call);
    if (!path) {
      call.responder.reject(path.error());
      return;
    }
    const Json& values = values_of(call);
    auto options = read_write_options(values.contains("options") ? values["options"] : Json());
    if (!options) {
      call.responder.reject(options.error());
      return;
    }
    // A list of bytes may hold millions of values: it is read on the worker too.
    app.spawn(
        [call = std::move(call), text, target = *std::move(path), chosen = *options]() mutable {
          auto bytes = content_of(call, text);
          if (!bytes) {
            call.responder.reject(bytes.error());
          } else if (auto written = write_exact(target, bytes->data(), bytes->size(), chosen);
                     !written) {
            call.responder.reject(written.error());
          } else {
            call.responder.resolve(nullptr);
          }
        });
  }

  // The bytes a call writes: its raw body, or `data` of its JSON arguments as a text
  // (write_text_file) or a list of bytes.
  static shell::Result<Bytes> content_of(shell::Call& call, bool text) {
    if (call.arguments.is_raw()) return std::move(*call.arguments.raw);
    const Json& json = call.arguments.json;
    const auto it = json.find("data");
    if (it == json.end()) {
      return shell::unexpected(shell::invalid_args_text(
          "data", call.command_name(), shell::missing_key_reason(call.command_name(), "data")));
    }
    if (text && it->is_string()) {
      const auto& s = it->get_ref<const std::string&>();
      return Bytes(s.begin(), s.end());
    }
    if (!it->is_array()) {
      return shell::unexpected(shell::invalid_args_text(
          "data", call.command_name(), shell::invalid_type_reason(*it, "a sequence")));
    }
    Bytes bytes;
    bytes.reserve(it->size());
    for (const Json& b : *it) {
      if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255) {
        return shell::unexpected(shell::invalid_args_text("data", call.command_name(),
                                                          shell::invalid_type_reason(b, "u8")));
      }
      bytes.push_back(b.get<std::uint8_t>());
    }
    return bytes;
  }

  void open(shell::Call& call, shell::AppHandle& app) {
    auto path = admitted_path(call);
    if (!path) {
      call.responder.reject(path.error());
      return;
    }
    const Json& values = values_of(call);
    app.spawn([responder = call.responder, target = *std::move(path),
               options = values.contains("options") ? values["options"] : Json(), &app,
               page = call.page] {
      auto file = OpenFile::open(target, options);
      if (!file) {
        responder.reject(file.error());
        return;
      }
      // A file the page opened is closed when the page goes away.
      responder.resolve(app.resources().add(*std::move(file), page));
    });
  }

  void write(shell::Call& call, shell::AppHandle& app) {
    const Json& values = values_of(call);
    const auto rid = values.find("rid");
    if (rid == values.end() || !rid->is_number_unsigned()) {
      call.responder.reject(
          shell::invalid_args_text("rid", "write",
                                   rid == values.end() ? shell::missing_key_reason("write", "rid")
                                                       : shell::invalid_type_reason(*rid, "u32")));
      return;
    }
    auto file = app.resources().get<OpenFile>(rid->get<shell::ResourceId>());
    if (!file) {
      call.responder.reject("resource id " + std::to_string(rid->get<std::uint64_t>()) +
                            " is invalid");
      return;
    }
    app.spawn([call = std::move(call), file]() mutable {
      auto bytes = content_of(call, false);
      if (!bytes) {
        call.responder.reject(bytes.error());
      } else if (auto written = file->write_all(bytes->data(), bytes->size()); !written) {
        call.responder.reject(written.error());
      } else {
        call.responder.resolve(bytes->size());
      }
    });
  }

  std::shared_ptr<FsRunTimeScope> scope_;
};

}  // namespace

std::unique_ptr<shell::CommandSet> make_fs_set() { return make_fs_set(shared_fs_run_time_scope()); }

std::unique_ptr<shell::CommandSet> make_fs_set(std::shared_ptr<FsRunTimeScope> scope) {
  return std::make_unique<FsSet>(std::move(scope));
}

}  // namespace tv::sets
