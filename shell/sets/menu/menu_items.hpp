#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/core/call.hpp"
#include "shell/core/channel.hpp"
#include "shell/core/json.hpp"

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

// Reads `options.items` of "plugin:menu|new"; the rejection text for an entry this shell cannot
// build. Items without an `id` get one that is unique within the run.
std::variant<std::vector<MenuItemDescription>, std::string> read_menu_items(
    const shell::Json& items, const shell::Call& call);

// A fresh id for a menu or an item the page gave none.
std::string next_menu_id();

}  // namespace tv::sets
