#include "base/log.hpp"
#include "gui/shell/bridge.hpp"
#include "gui/shell/gtk/web_view.hpp"
#include "gui/shell/page_files.hpp"
#include "net/url.hpp"

namespace qob::gui::gtk {
namespace {

/// Decides for every frame, and for a dropped file too. There is never a second window.
gboolean keep_to_the_page(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, void*) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    return FALSE;
  }
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string_view url = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_page_url(url)) {
    return FALSE;
  }
  log::warn("Refused to show {} in the window", hide_credentials(url));
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

WebKitWebView* offer_view(WebKitAutomationSession*, WebKitWebView* view) {
  return view;
}

void start_automation(WebKitWebContext*, WebKitAutomationSession* session, WebKitWebView* view) {
  auto* program = webkit_application_info_new();
  webkit_application_info_set_name(program, "qob");
  webkit_automation_session_set_application_info(session, program);
  webkit_application_info_unref(program);
  connect(session, "create-web-view", offer_view, view);
}

}  // namespace

WebView::WebView(const WindowOptions& options) : page_(options.page) {
  const Owned<WebKitWebContext> context(new_context(options.data_directory));
  const Owned<WebKitUserContentManager> bridge(new_bridge());
  view_ =
      WEBKIT_WEB_VIEW(g_object_new(webkit_web_view_get_type(), "web-context", context.get(), "user-content-manager",
                                   bridge.get(), "is-controlled-by-automation", gboolean{options.automated}, nullptr));
  connect(view_, "decide-policy", keep_to_the_page);
  if (options.automated) {
    connect(context.get(), "automation-started", start_automation, view_);
    webkit_web_context_set_automation_allowed(context.get(), TRUE);
  }
}

WebKitWebContext* WebView::new_context(const Path& data_directory) {
  const auto* folder = data_directory.text().c_str();
  const Owned<WebKitWebsiteDataManager> data(
      data_directory.empty()
          ? webkit_website_data_manager_new_ephemeral()
          : webkit_website_data_manager_new("base-data-directory", folder, "base-cache-directory", folder, nullptr));
  auto* context = webkit_web_context_new_with_website_data_manager(data.get());
  webkit_web_context_register_uri_scheme(context, kPageScheme, serve, this, nullptr);
  auto* security = webkit_web_context_get_security_manager(context);
  // The clipboard is only open to a secure page, and a module script is always fetched with CORS.
  webkit_security_manager_register_uri_scheme_as_secure(security, kPageScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kPageScheme);
  return context;
}

WebKitUserContentManager* WebView::new_bridge() {
  auto* bridge = webkit_user_content_manager_new();
  const auto source = bridge_script("(text) => window.webkit.messageHandlers.qob.postMessage(text)");
  auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(bridge, script);
  webkit_user_script_unref(script);
  connect(bridge, "script-message-received::qob", receive, this);
  webkit_user_content_manager_register_script_message_handler(bridge, "qob");
  return bridge;
}

void WebView::load_page(Window::MessageHandler on_message) {
  on_message_ = std::move(on_message);
  webkit_web_view_load_uri(view_, fmt::format("{}/index.html", kPageOrigin).c_str());
}

void WebView::deliver(const std::string& message) {
  webkit_web_view_evaluate_javascript(view_, delivery_script(message).c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

void WebView::serve(WebKitURISchemeRequest* request, void* self) {
  const auto file = serve_page_file(static_cast<WebView*>(self)->page_, webkit_uri_scheme_request_get_uri(request));
  const Owned<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream_of(file.body).get(), static_cast<gint64>(file.body.size())));
  auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", file.content_type.c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", kPageOrigin);
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_response_set_content_type(response.get(), file.content_type.c_str());
  webkit_uri_scheme_response_set_status(response.get(), file.status, nullptr);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void WebView::receive(WebKitUserContentManager*, WebKitJavascriptResult* result, WebView* self) {
  // Of the document that is shown. The view's own address is that of a navigation as soon as one is asked for.
  auto* document = webkit_web_view_get_main_resource(self->view_);
  if (document == nullptr || !is_page_url(webkit_web_resource_get_uri(document))) {
    log::warn("Refused a call from outside the embedded page");
    return;
  }
  if (const Owned<char> message{jsc_value_to_string(webkit_javascript_result_get_js_value(result))}) {
    self->on_message_(message.get());
  }
}

}  // namespace qob::gui::gtk
