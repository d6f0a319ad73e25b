/*
 * Serves the "fs" commands that write files: whole-file writes, opening a file as a page resource,
 * and writing to an open one. Each path must be admitted by the run-time scope, either as sent or
 * percent-decoded. Options are checked on the calling thread. Byte reading and file work then run
 * in a task spawned on the app, and that task settles the call's responder.
 */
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
    auto path = shell::ArgumentReader::beside_payload(call).required<std::string>("path");
    if (!path) return path;
    const std::string& sent = *path;
    // The sent form is tried first. A decoded form is used only when the sent one is not admitted
    // and decoding succeeds, and then the decoded text is what is returned.
    if (scope_->admits(sent)) return sent;
    if (auto decoded = decode_path_argument(sent); decoded && scope_->admits(*decoded)) {
      return *std::move(decoded);
    }
    // The error names the path as sent, not its decoded form.
    return shell::unexpected(forbidden_path_text(sent));
  }

  void write_whole_file(shell::Call& call, shell::AppHandle& app, bool text) {
    auto path = admitted_path(call);
    if (!path) {
      call.responder.reject(path.error());
      return;
    }
    auto options = read_write_options(shell::ArgumentReader::beside_payload(call));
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
    // A raw body is taken as it is, whatever `text` says, and is moved out of the call.
    if (call.arguments.is_raw()) return std::move(*call.arguments.raw);
    const shell::ArgumentReader arguments(call);
    auto data = arguments.value("data");
    if (!data) return shell::unexpected(std::move(data.error()));
    const Json& found = **data;
    // Only write_text_file accepts a string; write_file with a string is refused as not a
    // sequence.
    if (text && found.is_string()) {
      const auto& s = found.get_ref<const std::string&>();
      return Bytes(s.begin(), s.end());
    }
    if (!found.is_array()) return arguments.refuse_type("data", found, "a sequence");
    Bytes bytes;
    bytes.reserve(found.size());
    for (const Json& b : found) {
      // An element that does not convert to a byte rejects the call with that kind's expected
      // text.
      const auto byte = shell::ArgumentKind<std::uint8_t>::from(b);
      if (!byte)
        return arguments.refuse_type("data", b, shell::ArgumentKind<std::uint8_t>::expected);
      bytes.push_back(*byte);
    }
    return bytes;
  }

  void open(shell::Call& call, shell::AppHandle& app) {
    auto path = admitted_path(call);
    if (!path) {
      call.responder.reject(path.error());
      return;
    }
    auto options = read_open_options(shell::ArgumentReader::beside_payload(call));
    if (!options) {
      call.responder.reject(options.error());
      return;
    }
    // `app` is captured by reference, so the app handle must outlive the spawned task.
    app.spawn([responder = call.responder, target = *std::move(path), chosen = *options, &app,
               page = call.page] {
      auto file = OpenFile::open(target, chosen);
      if (!file) {
        responder.reject(file.error());
        return;
      }
      // A file the page opened is closed when the page goes away.
      responder.resolve(app.resources().add(*std::move(file), page));
    });
  }

  void write(shell::Call& call, shell::AppHandle& app) {
    const auto rid = shell::ArgumentReader::beside_payload(call).resource_id();
    if (!rid) {
      call.responder.reject(rid.error());
      return;
    }
    auto file = app.resources().get<OpenFile>(*rid);
    if (!file) {
      // An unusable id rejects the call with the id in the text.
      call.responder.reject("resource id " + std::to_string(*rid) + " is invalid");
      return;
    }
    // Writes go through OpenFile::write_all, which takes the file's lock, so tasks writing to one
    // file run their writes one at a time.
    app.spawn([call = std::move(call), file]() mutable {
      auto bytes = content_of(call, false);
      if (!bytes) {
        call.responder.reject(bytes.error());
      } else if (auto written = file->write_all(bytes->data(), bytes->size()); !written) {
        call.responder.reject(written.error());
      } else {
        // Resolves with the number of bytes written, which on success is the full payload size.
        call.responder.resolve(bytes->size());
      }
    });
  }

  std::shared_ptr<FsRunTimeScope> scope_;
};

}  // namespace

// Without a scope argument, the scope from shared_fs_run_time_scope() is used.
std::unique_ptr<shell::CommandSet> make_fs_set() { return make_fs_set(shared_fs_run_time_scope()); }

std::unique_ptr<shell::CommandSet> make_fs_set(std::shared_ptr<FsRunTimeScope> scope) {
  return std::make_unique<FsSet>(std::move(scope));
}

}  // namespace tv::sets
