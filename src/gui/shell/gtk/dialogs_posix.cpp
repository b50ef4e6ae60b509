#include "gui/shell/gtk/dialogs.hpp"

namespace qob::gui::gtk {
namespace {

GtkFileChooserAction action_of(FileDialog::Kind kind) {
  switch (kind) {
    case FileDialog::Kind::OpenFolder: return GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    case FileDialog::Kind::Save: return GTK_FILE_CHOOSER_ACTION_SAVE;
    default: return GTK_FILE_CHOOSER_ACTION_OPEN;
  }
}

void add_filter(GtkFileChooser* chooser, const FileFilter& filter) {
  auto* patterns = gtk_file_filter_new();
  gtk_file_filter_set_name(patterns, filter.name.c_str());
  for (const auto& extension : filter.extensions) {
    gtk_file_filter_add_pattern(patterns, ("*." + extension).c_str());
  }
  gtk_file_chooser_add_filter(chooser, patterns);
}

void propose(GtkFileChooser* chooser, const Path& file) {
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (file.is_absolute()) {
    gtk_file_chooser_set_current_folder(chooser, file.parent().text().c_str());
  }
  gtk_file_chooser_set_current_name(chooser, file.name().c_str());
}

Strings chosen_paths(GtkFileChooser* chooser) {
  Strings paths;
  auto* list = gtk_file_chooser_get_filenames(chooser);
  for (const auto* item = list; item != nullptr; item = item->next) {
    paths.emplace_back(static_cast<const char*>(item->data));
  }
  g_slist_free_full(list, g_free);
  return paths;
}

void end_file_dialog(GtkFileChooser* chooser, int response, OnAnswer* on_answer) {
  const Owned<GtkFileChooser> dialog(chooser);
  (*std::unique_ptr<OnAnswer>(on_answer))(response == GTK_RESPONSE_ACCEPT ? chosen_paths(chooser) : Strings());
}

void end_message_dialog(GtkWidget* dialog, int, OnAnswer* on_answer) {
  gtk_widget_destroy(dialog);
  (*std::unique_ptr<OnAnswer>(on_answer))({});
}

}  // namespace

void show_file_dialog(GtkWindow* parent, const FileDialog& dialog, OnAnswer on_answer) {
  const auto* title = dialog.title.empty() ? gtk_window_get_title(parent) : dialog.title.c_str();
  auto* native = gtk_file_chooser_native_new(title, parent, action_of(dialog.kind), nullptr, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(native);
  gtk_file_chooser_set_select_multiple(chooser, dialog.multiple);
  for (const auto& filter : dialog.filters) {
    add_filter(chooser, filter);
  }
  if (dialog.kind == FileDialog::Kind::Save) {
    propose(chooser, dialog.default_path);
  }
  connect(native, "response", end_file_dialog, new OnAnswer(std::move(on_answer)));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

void show_message_dialog(GtkWindow* parent, const std::string& text, OnAnswer on_answer) {
  auto* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", text.c_str());
  connect(dialog, "response", end_message_dialog, new OnAnswer(std::move(on_answer)));
  gtk_widget_show_all(dialog);
}

}  // namespace qob::gui::gtk
