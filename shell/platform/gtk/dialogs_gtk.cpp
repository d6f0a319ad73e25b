/*
 * Implements the native dialogs with GTK 3. pick_paths builds a modal GtkFileChooserNative with
 * its action, filters and default path. show_message builds a modal GtkMessageDialog with the
 * requested buttons. Each call moves its done callback into heap state passed to the "response"
 * signal. The response handler takes the callback out and releases the dialog, and only then calls
 * it with the answer.
 */
#include <gtk/gtk.h>

#include <cctype>
#include <filesystem>
#include <memory>

#include "shell/platform/dialogs.hpp"
#include "shell/platform/gtk/glib_handles.hpp"

namespace tv::shell::platform {

namespace {

// A null window gives no parent, and so does a window whose native handle is already null.
GtkWindow* parent_of(Window* window) {
  return window ? static_cast<GtkWindow*>(window->native_handle()) : nullptr;
}

// GTK 3 patterns are case-sensitive; "*.[pP][nN][gG]" accepts "a.PNG" as well.
std::string case_insensitive_pattern(const std::string& extension) {
  // For "tar.gz" this yields "*.[tT][aA][rR].[gG][zZ]": letters become two-case brackets, and the
  // dot and digits pass through unchanged.
  std::string pattern = "*.";
  for (const char c : extension) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(u));
      pattern += static_cast<char>(std::toupper(u));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      pattern += '\\';
      pattern += c;
    } else {
      pattern += c;
    }
  }
  return pattern;
}

void apply_default_path(GtkFileChooser* chooser, const FileDialogOptions& options) {
  // An absent or empty default leaves the chooser at the folder it picks itself.
  if (!options.default_path || options.default_path->empty()) return;
  const std::filesystem::path path(*options.default_path);
  std::error_code error;
  // Filesystem errors go into error and count as false, so a missing or unreadable path never
  // throws.
  if (std::filesystem::is_directory(path, error)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  // In a save dialog a non-folder is a proposed file, even if it does not exist yet.
  // "/tmp/out.txt" opens /tmp with the name "out.txt", while a bare "out.txt" only sets the name.
  if (options.mode == FileDialogOptions::Mode::save) {
    if (path.has_parent_path() && std::filesystem::is_directory(path.parent_path(), error)) {
      gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    }
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  } else if (std::filesystem::exists(path, error)) {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  }
}

using tv::shell::gtk::box;
using tv::shell::gtk::GObjectRef;
using tv::shell::gtk::unbox;

// What a shown dialog holds until its answer: the native chooser is no widget of a window, so
// nothing else keeps it.
struct PickState {
  GObjectRef<GtkFileChooserNative> dialog;
  Dialogs::PathsDone done;
};

void on_pick_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Takes back the state released at connect time, so it is freed whatever the answer.
  auto state = unbox<PickState>(data);
  std::optional<std::vector<std::string>> paths;
  // Any response but accept, such as cancel or closing the chooser, leaves paths without a value.
  if (response == GTK_RESPONSE_ACCEPT) {
    paths.emplace();
    // GTK returns a newly allocated list of newly allocated strings; both are freed together below
    // after copying.
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* n = names; n; n = n->next) {
      paths->emplace_back(static_cast<const char*>(n->data));
    }
    g_slist_free_full(names, g_free);
  }
  // done is moved out first, because destroying the state would destroy the callback with it; the
  // chooser reference goes before done runs.
  auto done = std::move(state->done);
  state.reset();
  done(std::move(paths));
}

struct MessageState {
  Dialogs::ChoiceDone done;
};

void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
  // The callback is moved out of the boxed state, which does not outlive this statement.
  auto done = std::move(unbox<MessageState>(data)->done);
  gtk_widget_destroy(GTK_WIDGET(dialog));
  // Only the accept button answers true; reject, closing the window or any other response gives
  // false.
  done(response == GTK_RESPONSE_ACCEPT);
}

class GtkDialogs final : public Dialogs {
 public:
  void pick_paths(Window* parent, const FileDialogOptions& options, PathsDone done) override {
    const bool save = options.mode == FileDialogOptions::Mode::save;
    // Save takes precedence over directory, so picking folders is possible only in open mode.
    const GtkFileChooserAction action = save                ? GTK_FILE_CHOOSER_ACTION_SAVE
                                        : options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
    auto state = std::make_unique<PickState>();
    state->done = std::move(done);
    GtkFileChooserNative* native =
        gtk_file_chooser_native_new(options.title ? options.title->c_str() : nullptr,
                                    parent_of(parent), action, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    // Multiple selection is enabled only for open dialogs, whatever multiple says in save mode.
    gtk_file_chooser_set_select_multiple(chooser, !save && options.multiple);
    gtk_file_chooser_set_create_folders(chooser, options.can_create_directories);
    // Replacing a file the user did not mean to replace would lose data.
    if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    for (const auto& f : options.filters) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, f.name.c_str());
      for (const auto& extension : f.extensions) {
        gtk_file_filter_add_pattern(filter, case_insensitive_pattern(extension).c_str());
      }
      gtk_file_chooser_add_filter(chooser, filter);
    }
    apply_default_path(chooser, options);
    // Modal, so the parent takes no input while the chooser is open.
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    // The reference from gtk_file_chooser_native_new is adopted, so the chooser lives until
    // on_pick_response frees the state.
    state->dialog = GObjectRef<GtkFileChooserNative>::adopt(native);
    // The state goes with the answer, in on_pick_response.
    g_signal_connect(native, "response", G_CALLBACK(on_pick_response), state.release());
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
  }

  void show_message(Window* parent, const MessageDialogOptions& options, ChoiceDone done) override {
    GtkMessageType type = GTK_MESSAGE_INFO;
    if (options.kind == MessageKind::warning) type = GTK_MESSAGE_WARNING;
    if (options.kind == MessageKind::error) type = GTK_MESSAGE_ERROR;
    GtkWidget* dialog = gtk_message_dialog_new(
        parent_of(parent),
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
        GTK_BUTTONS_NONE, "%s", options.message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
    // ok shows the accept button alone; ok_cancel and yes_no also add the reject button, added
    // before the accept one.
    if (options.buttons != MessageDialogOptions::Buttons::ok) {
      gtk_dialog_add_button(GTK_DIALOG(dialog), options.reject_label.c_str(), GTK_RESPONSE_REJECT);
    }
    gtk_dialog_add_button(GTK_DIALOG(dialog), options.accept_label.c_str(), GTK_RESPONSE_ACCEPT);
    // Enter activates the accept button.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response),
                     box(MessageState{std::move(done)}));
    gtk_widget_show(dialog);
  }
};

}  // namespace

std::unique_ptr<Dialogs> make_native_dialogs() { return std::make_unique<GtkDialogs>(); }

}  // namespace tv::shell::platform
