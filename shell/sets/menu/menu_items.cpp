#include "shell/sets/menu/menu_items.hpp"

#include <atomic>

namespace tv::sets {

namespace {

using shell::Json;

std::variant<std::vector<MenuItemDescription>, std::string> read_items(const Json& items,
                                                                       const shell::Call& call,
                                                                       std::size_t depth,
                                                                       std::size_t& entries);

// `depth` counts the arrays and objects around the entry, as the page's JSON nests them.
std::variant<MenuItemDescription, std::string> read_item(const Json& entry, const shell::Call& call,
                                                         std::size_t depth, std::size_t& entries) {
  MenuItemDescription item;
  if (entry.is_string() || (entry.is_object() && entry.contains("item"))) {
    const Json& kind = entry.is_string() ? entry : entry["item"];
    if (kind == "Separator") {
      item.kind = MenuItemDescription::Kind::separator;
      item.id = next_menu_id();
      return item;
    }
    return std::string("predefined menu item ") + kind.dump() + " is not supported";
  }
  if (!entry.is_object()) return std::string("a menu item must be an object");
  const auto text = entry.find("text");
  if (text == entry.end() || !text->is_string()) return std::string("a menu item needs a text");
  item.text = text->get<std::string>();
  if (const auto id = entry.find("id"); id != entry.end() && id->is_string()) {
    item.id = id->get<std::string>();
  } else {
    item.id = next_menu_id();
  }
  if (const auto enabled = entry.find("enabled"); enabled != entry.end() && !enabled->is_null()) {
    if (!enabled->is_boolean()) return std::string("`enabled` of a menu item must be a boolean");
    item.enabled = enabled->get<bool>();
  }
  if (entry.contains("checked") || entry.contains("icon")) {
    return std::string("check and icon menu items are not supported");
  }
  if (const auto handler = entry.find("handler"); handler != entry.end() && !handler->is_null()) {
    item.handler = shell::Channel::from_argument(*handler, call);
    if (!item.handler) return std::string("`handler` of a menu item must be a channel");
  }
  if (const auto children = entry.find("items"); children != entry.end()) {
    auto nested = read_items(*children, call, depth + 1, entries);
    if (nested.index() == 1) return std::get<1>(nested);
    item.kind = MenuItemDescription::Kind::submenu;
    item.children = std::move(std::get<0>(nested));
  }
  return item;
}

std::variant<std::vector<MenuItemDescription>, std::string> read_items(const Json& items,
                                                                       const shell::Call& call,
                                                                       std::size_t depth,
                                                                       std::size_t& entries) {
  std::vector<MenuItemDescription> result;
  if (items.is_null()) return result;
  if (!items.is_array()) return std::string("`items` must be a list");
  entries += items.size();
  if (entries > kMaxMenuEntries) {
    return "a menu holds at most " + std::to_string(kMaxMenuEntries) + " entries";
  }
  // Each submenu adds a list and an item; the reading recurses once per submenu.
  if (depth + 1 > shell::kMaxJsonDepth) {
    return "menu items nest deeper than " + std::to_string(shell::kMaxJsonDepth) + " levels";
  }
  for (const Json& entry : items) {
    auto item = read_item(entry, call, depth + 1, entries);
    if (item.index() == 1) return std::get<1>(item);
    result.push_back(std::move(std::get<0>(item)));
  }
  return result;
}

}  // namespace

std::string next_menu_id() {
  static std::atomic<unsigned long long> counter{0};
  return "tv-menu-" + std::to_string(++counter);
}

std::variant<std::vector<MenuItemDescription>, std::string> read_menu_items(
    const Json& items, const shell::Call& call) {
  std::size_t entries = 0;
  return read_items(items, call, 1, entries);
}

}  // namespace tv::sets
