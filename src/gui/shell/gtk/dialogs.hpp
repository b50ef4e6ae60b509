#pragma once

#include "gui/shell/gtk/toolkit.hpp"
#include "gui/shell/window.hpp"

// For the main thread. Each returns once its dialog is up, and calls back when the user has answered.
namespace qob::gui::gtk {

using OnAnswer = std::function<void(Strings chosen_paths)>;

void show_file_dialog(GtkWindow* parent, const FileDialog& dialog, OnAnswer on_answer);
void show_message_dialog(GtkWindow* parent, const std::string& text, OnAnswer on_answer);

}  // namespace qob::gui::gtk
