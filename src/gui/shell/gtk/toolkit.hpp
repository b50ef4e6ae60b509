#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "base/result.hpp"

// qob links neither GTK nor WebKitGTK: that would slow every start, and keep the command line off machines without
// them. Within this namespace each function below is a pointer of the same name, so that the code reads as usual. One
// that is missing from the list shows as an error of the linker.

// clang-format off
#define QOB_TOOLKIT_FUNCTIONS(X) \
  X(g_error_free) X(g_free) X(g_idle_add) X(g_memdup2) X(g_memory_input_stream_new_from_data) X(g_object_new) \
  X(g_object_unref) X(g_set_prgname) X(g_signal_connect_data) X(g_slist_free_full) X(gdk_pixbuf_new_from_stream) \
  X(gtk_container_add) X(gtk_disable_setlocale) X(gtk_file_chooser_add_filter) X(gtk_file_chooser_get_filenames) \
  X(gtk_file_chooser_native_new) X(gtk_file_chooser_set_current_folder) X(gtk_file_chooser_set_current_name) \
  X(gtk_file_chooser_set_do_overwrite_confirmation) X(gtk_file_chooser_set_select_multiple) \
  X(gtk_file_filter_add_pattern) X(gtk_file_filter_new) X(gtk_file_filter_set_name) X(gtk_init_check) X(gtk_main) \
  X(gtk_main_quit) X(gtk_message_dialog_new) X(gtk_native_dialog_set_modal) X(gtk_native_dialog_show) \
  X(gtk_widget_destroy) X(gtk_widget_grab_focus) X(gtk_widget_hide) X(gtk_widget_show_all) X(gtk_window_get_title) \
  X(gtk_window_new) X(gtk_window_set_default_size) X(gtk_window_set_icon) X(gtk_window_set_title) \
  X(jsc_value_to_string) X(soup_message_headers_append) X(soup_message_headers_new) X(webkit_application_info_new) \
  X(webkit_application_info_set_name) X(webkit_application_info_unref) \
  X(webkit_automation_session_set_application_info) X(webkit_javascript_result_get_js_value) \
  X(webkit_navigation_action_get_request) X(webkit_navigation_policy_decision_get_navigation_action) \
  X(webkit_policy_decision_ignore) X(webkit_security_manager_register_uri_scheme_as_cors_enabled) \
  X(webkit_security_manager_register_uri_scheme_as_secure) X(webkit_uri_request_get_uri) \
  X(webkit_uri_scheme_request_finish_with_response) X(webkit_uri_scheme_request_get_uri) \
  X(webkit_uri_scheme_response_new) X(webkit_uri_scheme_response_set_content_type) \
  X(webkit_uri_scheme_response_set_http_headers) X(webkit_uri_scheme_response_set_status) \
  X(webkit_user_content_manager_add_script) X(webkit_user_content_manager_new) \
  X(webkit_user_content_manager_register_script_message_handler) X(webkit_user_script_new) \
  X(webkit_user_script_unref) X(webkit_web_context_get_security_manager) \
  X(webkit_web_context_new_with_website_data_manager) X(webkit_web_context_register_uri_scheme) \
  X(webkit_web_context_set_automation_allowed) X(webkit_web_resource_get_uri) X(webkit_web_view_evaluate_javascript) \
  X(webkit_web_view_get_main_resource) X(webkit_web_view_get_type) X(webkit_web_view_load_uri) \
  X(webkit_website_data_manager_new) X(webkit_website_data_manager_new_ephemeral)
// clang-format on

namespace qob::gui::gtk {

#define QOB_DECLARE(name) inline decltype(&::name) name = nullptr;
QOB_TOOLKIT_FUNCTIONS(QOB_DECLARE)
#undef QOB_DECLARE

/// Loads the libraries and connects to the display. Nothing else in this namespace may be used before.
Result<void> start_toolkit();

/// Any thread may queue an action for the main loop; they run in the order of the calls.
void run_on_main_thread(std::function<void()> action);

struct Release {
  void operator()(char* text) const { (g_free)(text); }
  void operator()(void* object) const { g_object_unref(object); }
};

/// A text or an object that the toolkit has handed over.
template <class T>
using Owned = std::unique_ptr<T, Release>;

/// `handler` is a function of the signal's own signature, whose last parameter receives `data`.
template <class Handler>
void connect(void* object, const char* signal, Handler* handler, void* data = nullptr) {
  g_signal_connect(object, signal, G_CALLBACK(handler), data);
}

/// A stream over a copy of `bytes`.
Owned<GInputStream> stream_of(std::string_view bytes);

}  // namespace qob::gui::gtk
