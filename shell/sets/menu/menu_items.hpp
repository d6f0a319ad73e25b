#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/arguments.hpp"
#include "shell/core/channel.hpp"
#include "shell/core/result.hpp"

namespace tv::sets {

// One entry of a menu as the page describes it in `new`.
struct MenuItemDescription {
  enum class Kind { item, separator, submenu };
  Kind kind = Kind::item;
  std::string id;
  std::string text;
  bool enabled = true;
  std::optional<shell::Channel> handler;  // receives the item's id when the user picks it
  std::vector<MenuItemDescription> children;
};

// Entries of one menu, at every level, separators included. A screen shows about forty; the
// native menu builds an entry in about 0.05-0.1 ms on the main thread, so this many keep the
// building of a menu within a few tens of milliseconds.
inline constexpr std::size_t kMaxMenuEntries = 500;

// Reads `items` of the options of "plugin:menu|new"; the rejection text for an entry this shell
// cannot build or for more than kMaxMenuEntries entries. Items without an `id` get one that is
// unique within the run.
shell::Result<std::vector<MenuItemDescription>> read_menu_items(
    const shell::ArgumentReader& options);

// A fresh id for a menu or an item the page gave none.
std::string next_menu_id();

}  // namespace tv::sets
