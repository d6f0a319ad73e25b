// The menu entries of "plugin:menu|new" as the page sends them: `options.items`, nested submenus,
// separators and handler channels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_call.hpp"
#include "shell/core/arguments.hpp"
#include "shell/core/json.hpp"
#include "shell/sets/menu/menu_items.hpp"

namespace {

using tv::sets::MenuItemDescription;

// Every entry has an id; only submenus have entries of their own; nothing nests past the limit.
void check_items(const std::vector<MenuItemDescription>& items, std::size_t depth) {
  if (depth > tv::shell::kMaxJsonDepth) std::abort();
  for (const auto& item : items) {
    if (item.id.empty()) std::abort();
    if (item.kind != MenuItemDescription::Kind::submenu && !item.children.empty()) std::abort();
    check_items(item.children, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::shell;
  auto arguments = parse_outside_json({reinterpret_cast<const char*>(data), size});
  if (!arguments || !arguments->is_object()) return 0;
  const auto sink = std::make_shared<tv::fuzz::RecordingSink>();
  const Call call = tv::fuzz::page_call("plugin:menu|new", std::move(*arguments), sink);
  const auto options = ArgumentReader(call).optional_object("options", "struct MenuOptions");
  if (!options || !*options) return 0;
  const auto read = tv::sets::read_menu_items(**options);
  if (read) check_items(*read, 1);
  return 0;
}
