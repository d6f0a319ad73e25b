#include "shell/platform/gtk/web_view_guards.hpp"

#include <cstdio>
#include <memory>
#include <vector>

#include "shell/core/origin.hpp"
#include "shell/core/page_reload_budget.hpp"
#include "shell/platform/gtk/glib_handles.hpp"
#include "shell/platform/page_reload_period.hpp"
#include "shell/platform/web_view_menu_report.hpp"

namespace tv::shell::gtk {
namespace {

// The entries of the platform's text-editing menu. Everything else of the web view's own menu
// (back, forward, stop, reload, open in a new window, download, inspect) is a browser's.
bool is_editing_action(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
      return true;
    default:
      return false;
  }
}

// Keeps the editing entries, with at most one separator between two groups of them.
void keep_editing_entries(WebKitContextMenu* menu) {
  std::vector<GObjectRef<WebKitContextMenuItem>> kept;  // an empty handle stands for a separator
  bool separator_pending = false;
  for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
    if (webkit_context_menu_item_is_separator(item)) {
      separator_pending = !kept.empty();
      continue;
    }
    if (!is_editing_action(webkit_context_menu_item_get_stock_action(item))) continue;
    if (separator_pending) kept.emplace_back();
    separator_pending = false;
    kept.push_back(GObjectRef<WebKitContextMenuItem>::share(item));
  }
  webkit_context_menu_remove_all(menu);
  for (const auto& item : kept) {
    webkit_context_menu_append(menu, item ? item.get() : webkit_context_menu_item_new_separator());
  }
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                         WebKitHitTestResult* hit, gpointer) {
  // Where the page shows a menu of its own it has prevented this one already.
  unsigned entries = 0;
  if (webkit_hit_test_result_context_is_editable(hit)) {
    keep_editing_entries(menu);
    entries = webkit_context_menu_get_n_items(menu);
  }
  if (platform::report_web_view_menu) platform::report_web_view_menu(entries);
  return entries == 0;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // Links meant for the system's handler reach it through the opener's link-click script.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (navigation_allowed(address ? address : "")) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void on_load_changed(WebKitWebView* webview, WebKitLoadEvent event, gpointer start) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const char* address = webkit_web_view_get_uri(webview);
  if (is_own_address(address ? address : "")) return;
  // Only an empty document gets this far. Going back restores the page from the back-forward
  // cache with everything the user entered; without a page to go back to, it is loaded anew.
  if (webkit_web_view_can_go_back(webview)) {
    webkit_web_view_go_back(webview);
  } else {
    webkit_web_view_load_uri(webview, static_cast<const char*>(start));
  }
}

void on_web_process_terminated(WebKitWebView* webview, WebKitWebProcessTerminationReason reason,
                               gpointer budget) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  // A crashed page would stay on the window as a stale picture; one that keeps crashing stays,
  // rather than the host reloading it in a loop.
  if (static_cast<PageReloadBudget*>(budget)->allows_reload_after_end(
          PageReloadBudget::Clock::now())) {
    webkit_web_view_reload(webview);
    return;
  }
  std::fputs("the page's web process keeps ending; the page is not loaded again\n", stderr);
}

PageReloadBudget page_reload_budget() {
  if (platform::page_reload_period_from_environment) {
    if (auto period = platform::page_reload_period_from_environment()) {
      return PageReloadBudget{PageReloadBudget::kLimit, *period};
    }
  }
  return PageReloadBudget{};
}

}  // namespace

void guard_web_view(WebKitWebView* webview, const std::string& start_address) {
  char* start = g_strdup(start_address.c_str());
  g_object_set_data_full(G_OBJECT(webview), "tv-start-address", start, g_free);
  g_signal_connect(webview, "context-menu", G_CALLBACK(on_context_menu), nullptr);
  g_signal_connect(webview, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(webview, "load-changed", G_CALLBACK(on_load_changed), start);
  // The view owns the budget from here and drops it when it goes.
  auto* budget = box(page_reload_budget());
  g_object_set_data_full(G_OBJECT(webview), "tv-page-reload-budget", budget,
                         &free_boxed<PageReloadBudget>);
  g_signal_connect(webview, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                   budget);
}

}  // namespace tv::shell::gtk
