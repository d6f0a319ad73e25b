// What the fs commands read of the page's arguments: the percent-encoded `path` (or "file:" URL),
// the write and open options, and the run-time scope's view of the path.
//
// The input is the values sent beside a write (`{"path": ..., "options": ...}`); a text that is
// no JSON is taken as a path as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/core/arguments.hpp"
#include "shell/core/json.hpp"
#include "shell/sets/fs/file_writer.hpp"
#include "shell/sets/fs/open_file.hpp"
#include "shell/sets/fs/path_argument.hpp"
#include "shell/sets/fs/run_time_scope.hpp"

namespace {

constexpr std::string_view kPicked = "/home/user/測定/data.csv";

void check_path(std::string_view sent) {
  static const auto scope = [] {
    auto picked = std::make_shared<tv::sets::FsRunTimeScope>();
    picked->allow(kPicked);
    return picked;
  }();
  const auto decoded = tv::sets::decode_path_argument(sent);
  if (!decoded) return;
  // A NUL would end the path early for the system.
  if (decoded->find('\0') != std::string::npos) std::abort();
  const std::string normal = tv::sets::normalise_absolute_path(*decoded);
  if (tv::sets::normalise_absolute_path(normal) != normal) std::abort();
  // Only the picked file itself is admitted, however it is spelled.
  if (scope->admits(*decoded) && normal != kPicked) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto values = tv::shell::parse_outside_json(input);
  if (!values || !values->is_object()) {
    check_path(input);
    return 0;
  }
  if (const auto path = values->find("path"); path != values->end() && path->is_string())
    check_path(path->get<std::string>());
  const tv::shell::ArgumentReader arguments(*values, "write_file");
  // A created file never gets more than its permission bits.
  if (const auto options = tv::sets::read_write_options(arguments);
      options && options->mode && *options->mode > 0777)
    std::abort();
  if (const auto options = tv::sets::read_open_options(arguments);
      options && options->mode && *options->mode > 0777)
    std::abort();
  return 0;
}
