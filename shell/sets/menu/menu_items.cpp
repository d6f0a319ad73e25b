#include "shell/sets/menu/menu_items.hpp"

#include <atomic>

namespace tv::sets {

namespace {

using shell::Json;

std::variant<MenuItemSpec, std::string> read_item(const Json& entry, const shell::Call& call) {
  MenuItemSpec spec;
  if (entry.is_string() || (entry.is_object() && entry.contains("item"))) {
    const Json& kind = entry.is_string() ? entry : entry["item"];
    if (kind == "Separator") {
      spec.kind = MenuItemSpec::Kind::separator;
      spec.id = next_menu_id();
      return spec;
    }
    return std::string("predefined menu item ") + kind.dump() + " is not supported";
  }
  if (!entry.is_object()) return std::string("a menu item must be an object");
  const auto text = entry.find("text");
  if (text == entry.end() || !text->is_string()) return std::string("a menu item needs a text");
  spec.text = text->get<std::string>();
  if (const auto id = entry.find("id"); id != entry.end() && id->is_string()) {
    spec.id = id->get<std::string>();
  } else {
    spec.id = next_menu_id();
  }
  if (const auto enabled = entry.find("enabled"); enabled != entry.end() && !enabled->is_null()) {
    if (!enabled->is_boolean()) return std::string("`enabled` of a menu item must be a boolean");
    spec.enabled = enabled->get<bool>();
  }
  if (entry.contains("checked") || entry.contains("icon")) {
    return std::string("check and icon menu items are not supported");
  }
  if (const auto handler = entry.find("handler"); handler != entry.end() && !handler->is_null()) {
    spec.handler = shell::Channel::from_argument(*handler, call);
    if (!spec.handler) return std::string("`handler` of a menu item must be a channel");
  }
  if (const auto children = entry.find("items"); children != entry.end()) {
    auto nested = read_menu_items(*children, call);
    if (nested.index() == 1) return std::get<1>(nested);
    spec.kind = MenuItemSpec::Kind::submenu;
    spec.children = std::move(std::get<0>(nested));
  }
  return spec;
}

}  // namespace

std::string next_menu_id() {
  static std::atomic<unsigned long long> counter{0};
  return "tv-menu-" + std::to_string(++counter);
}

std::variant<std::vector<MenuItemSpec>, std::string> read_menu_items(const Json& items,
                                                                     const shell::Call& call) {
  std::vector<MenuItemSpec> result;
  if (items.is_null()) return result;
  if (!items.is_array()) return std::string("`items` must be a list");
  for (const Json& entry : items) {
    auto item = read_item(entry, call);
    if (item.index() == 1) return std::get<1>(item);
    result.push_back(std::move(std::get<0>(item)));
  }
  return result;
}

}  // namespace tv::sets
