/*
 * Reads the page's menu description into trees of MenuItemDescription. read_items checks one
 * `items` array and adds its length to a count shared by every level. It also checks the nesting
 * depth, then passes each entry to read_item, which calls read_items again for an entry that has
 * its own `items`. A string, or an object with `item`, names a predefined entry, and only
 * "Separator" is built.
 */
#include "shell/sets/menu/menu_items.hpp"

#include <atomic>

namespace tv::sets {

namespace {

using shell::Json;
using Items = shell::Result<std::vector<MenuItemDescription>>;

// Declared ahead because read_item and read_items call each other for submenus.
Items read_items(const shell::ArgumentReader& owner, std::size_t depth, std::size_t& entries);

// The members of an entry are read with the reader's rules, under the names the page gives them.
shell::Result<MenuItemDescription> read_item(const shell::ArgumentReader& list, const Json& entry,
                                             std::size_t depth, std::size_t& entries) {
  MenuItemDescription item;
  if (entry.is_string() || (entry.is_object() && entry.contains("item"))) {
    const Json& kind = entry.is_string() ? entry : entry["item"];
    if (kind == "Separator") {
      item.kind = MenuItemDescription::Kind::separator;
      item.id = next_menu_id();
      return item;
    }
    return list.refuse("items", "predefined menu item " + kind.dump() + " is not supported");
  }
  if (!entry.is_object()) return list.refuse_type("items", entry, "a menu item");
  const shell::ArgumentReader members = list.members_of(entry);
  auto text = members.required<std::string>("text");
  if (!text) return shell::unexpected(std::move(text.error()));
  item.text = *std::move(text);
  auto id = members.optional<std::string>("id");
  if (!id) return shell::unexpected(std::move(id.error()));
  item.id = *id ? **std::move(id) : next_menu_id();
  auto enabled = members.optional<bool>("enabled");
  if (!enabled) return shell::unexpected(std::move(enabled.error()));
  item.enabled = enabled->value_or(true);
  // This runs after text, id and enabled are read, so an entry that lacks `text` reports that
  // first.
  for (const char* unsupported : {"checked", "icon"}) {
    if (entry.contains(unsupported)) {
      return members.refuse(unsupported, "check and icon menu items are not supported");
    }
  }
  auto handler = members.optional_channel("handler");
  if (!handler) return shell::unexpected(std::move(handler.error()));
  item.handler = *std::move(handler);
  // An entry with `items` becomes a submenu even when its list is empty, and its own handler is
  // still kept.
  if (entry.contains("items")) {
    auto nested = read_items(members, depth + 1, entries);
    if (!nested) return shell::unexpected(std::move(nested.error()));
    item.kind = MenuItemDescription::Kind::submenu;
    item.children = *std::move(nested);
  }
  return item;
}

// `depth` counts the arrays and objects around the list, as the page's JSON nests them.
Items read_items(const shell::ArgumentReader& owner, std::size_t depth, std::size_t& entries) {
  std::vector<MenuItemDescription> result;
  const Json* items = owner.optional_value("items");
  if (!items) return result;
  if (!items->is_array()) return owner.refuse_type("items", *items, "a sequence");
  // A list is charged in full before any of its entries is read. For example, 300 top-level
  // entries plus a submenu of 201 fail when the submenu's list is counted, because 501 exceeds
  // 500.
  entries += items->size();
  if (entries > kMaxMenuEntries) {
    return shell::unexpected("a menu holds at most " + std::to_string(kMaxMenuEntries) +
                             " entries");
  }
  // Each submenu adds a list and an item; the reading recurses once per submenu.
  if (depth + 1 > shell::kMaxJsonDepth) {
    return shell::unexpected("menu items nest deeper than " + std::to_string(shell::kMaxJsonDepth) +
                             " levels");
  }
  for (const Json& entry : *items) {
    auto item = read_item(owner, entry, depth + 1, entries);
    if (!item) return shell::unexpected(std::move(item.error()));
    result.push_back(*std::move(item));
  }
  return result;
}

}  // namespace

std::string next_menu_id() {
  static std::atomic<unsigned long long> counter{0};
  // Pre-increment makes the first id "tv-menu-1", and the atomic counter keeps ids distinct when
  // several threads build menus.
  return "tv-menu-" + std::to_string(++counter);
}

shell::Result<std::vector<MenuItemDescription>> read_menu_items(
    const shell::ArgumentReader& options) {
  std::size_t entries = 0;
  // Depth 1 stands for the options object that holds `items`.
  return read_items(options, 1, entries);
}

}  // namespace tv::sets
