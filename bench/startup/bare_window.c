// The peer of the start-up benchmark: the least a WebKitGTK window needs to show the program's
// own page. It serves the built web half from a folder at the program's origin, full-screen
// like the program, and is drivable by WebKitWebDriver like the program's test build; closing
// the session closes it. No shell scripts, no policy, no asset table: what is left of the
// program's first paint and memory over this window is the program's own cost.
// The site folder comes from ZORVU_BARE_SITE (the driver passes its environment on).
#include <string.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char* site;
static GtkWidget* window;
static WebKitWebView* view;

static void fail(WebKitURISchemeRequest* request, const char* what) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, what);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// A file of the site by its path; a path that names no file is a client-side route: the index.
static void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  (void)data;
  const char* path = webkit_uri_scheme_request_get_path(request);
  char* unescaped = g_uri_unescape_string(path && *path ? path : "/", NULL);
  if (!unescaped || strstr(unescaped, "..")) {
    g_free(unescaped);
    fail(request, "not found");
    return;
  }
  char* file = g_build_filename(site, unescaped, NULL);
  if (!g_file_test(file, G_FILE_TEST_IS_REGULAR)) {
    g_free(file);
    file = g_build_filename(site, "index.html", NULL);
  }
  gchar* body = NULL;
  gsize length = 0;
  if (!g_file_get_contents(file, &body, &length, NULL)) {
    g_free(file);
    g_free(unescaped);
    fail(request, "not found");
    return;
  }
  char* type = g_content_type_guess(file, (const guchar*)body, length, NULL);
  char* mime = g_content_type_get_mime_type(type);
  if (g_str_has_suffix(file, ".js") || g_str_has_suffix(file, ".mjs")) {
    g_free(mime);
    mime = g_strdup("text/javascript");
  }
  GInputStream* stream = g_memory_input_stream_new_from_data(body, (gssize)length, g_free);
  webkit_uri_scheme_request_finish(request, stream, (gint64)length, mime);
  g_object_unref(stream);
  g_free(mime);
  g_free(type);
  g_free(file);
  g_free(unescaped);
}

// The driver ends its session by closing the web view: the window goes with it.
static void on_close(WebKitWebView* closed, gpointer data) {
  (void)closed;
  (void)data;
  gtk_widget_destroy(window);
}

// Created at the loop's first idle, as the program creates its windows, or sooner when the
// driver asks for the view first.
static gboolean show_window(gpointer context) {
  if (view) return G_SOURCE_REMOVE;
  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Zorvu POS");
  gtk_window_set_default_size(GTK_WINDOW(window), 1600, 1000);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_fullscreen(GTK_WINDOW(window));
  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "is-controlled-by-automation", TRUE, NULL));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  g_signal_connect(view, "close", G_CALLBACK(on_close), NULL);
  webkit_web_view_load_uri(view, "zorvu://pos/");
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  return G_SOURCE_REMOVE;
}

static WebKitWebView* on_create_web_view(WebKitAutomationSession* session, gpointer context) {
  (void)session;
  show_window(context);
  return view;
}

static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer data) {
  (void)data;
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Zorvu POS");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), context);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  site = g_getenv("ZORVU_BARE_SITE");
  if (!site) {
    g_printerr("%s: set ZORVU_BARE_SITE to the folder of the built page\n", argv[0]);
    return 2;
  }
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "zorvu", on_scheme_request, NULL, NULL);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "zorvu");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "zorvu");
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), NULL);
  g_idle_add(show_window, context);
  gtk_main();
  g_object_unref(context);
  return 0;
}
