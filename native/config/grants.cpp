// The plug-in commands the window "main" may call: the default grants of the shell's built-in
// sets and of the updater, plus the process plug-in's restart. `plugin:process|exit` is not here.
#include "config/app_context.h"

namespace zorvu {
namespace {

using shell::Grant;

#define ZORVU_GRANT(plugin, command) Grant{plugin, command, "main"}

constexpr Grant kGrants[] = {
    // window: the queries of a window, the internal maximise toggle and the announcement of the
    // chosen server's sign-in origin (29)
    ZORVU_GRANT("window", "get_all_windows"), ZORVU_GRANT("window", "scale_factor"),
    ZORVU_GRANT("window", "inner_position"), ZORVU_GRANT("window", "outer_position"),
    ZORVU_GRANT("window", "inner_size"), ZORVU_GRANT("window", "outer_size"),
    ZORVU_GRANT("window", "is_fullscreen"), ZORVU_GRANT("window", "is_minimized"),
    ZORVU_GRANT("window", "is_maximized"), ZORVU_GRANT("window", "is_focused"),
    ZORVU_GRANT("window", "is_decorated"), ZORVU_GRANT("window", "is_resizable"),
    ZORVU_GRANT("window", "is_maximizable"), ZORVU_GRANT("window", "is_minimizable"),
    ZORVU_GRANT("window", "is_closable"), ZORVU_GRANT("window", "is_visible"),
    ZORVU_GRANT("window", "is_enabled"), ZORVU_GRANT("window", "is_always_on_top"),
    ZORVU_GRANT("window", "is_on_all_workspaces"), ZORVU_GRANT("window", "is_content_protected"),
    ZORVU_GRANT("window", "title"), ZORVU_GRANT("window", "current_monitor"),
    ZORVU_GRANT("window", "primary_monitor"), ZORVU_GRANT("window", "monitor_from_point"),
    ZORVU_GRANT("window", "available_monitors"), ZORVU_GRANT("window", "cursor_position"),
    ZORVU_GRANT("window", "theme"), ZORVU_GRANT("window", "internal_toggle_maximize"),
    ZORVU_GRANT("window", "announce_sign_in_origin"),
    // menu (22)
    ZORVU_GRANT("menu", "new"), ZORVU_GRANT("menu", "append"), ZORVU_GRANT("menu", "prepend"),
    ZORVU_GRANT("menu", "insert"), ZORVU_GRANT("menu", "remove"), ZORVU_GRANT("menu", "remove_at"),
    ZORVU_GRANT("menu", "items"), ZORVU_GRANT("menu", "get"), ZORVU_GRANT("menu", "popup"),
    ZORVU_GRANT("menu", "create_default"), ZORVU_GRANT("menu", "set_as_app_menu"),
    ZORVU_GRANT("menu", "set_as_window_menu"), ZORVU_GRANT("menu", "text"), ZORVU_GRANT("menu", "set_text"),
    ZORVU_GRANT("menu", "is_enabled"), ZORVU_GRANT("menu", "set_enabled"), ZORVU_GRANT("menu", "set_accelerator"),
    ZORVU_GRANT("menu", "set_as_windows_menu_for_nsapp"), ZORVU_GRANT("menu", "set_as_help_menu_for_nsapp"),
    ZORVU_GRANT("menu", "is_checked"), ZORVU_GRANT("menu", "set_checked"), ZORVU_GRANT("menu", "set_icon"),
    // tray (12)
    ZORVU_GRANT("tray", "new"), ZORVU_GRANT("tray", "get_by_id"), ZORVU_GRANT("tray", "remove_by_id"),
    ZORVU_GRANT("tray", "set_icon"), ZORVU_GRANT("tray", "set_menu"), ZORVU_GRANT("tray", "set_tooltip"),
    ZORVU_GRANT("tray", "set_title"), ZORVU_GRANT("tray", "set_visible"), ZORVU_GRANT("tray", "set_temp_dir_path"),
    ZORVU_GRANT("tray", "set_icon_as_template"), ZORVU_GRANT("tray", "set_show_menu_on_left_click"),
    ZORVU_GRANT("tray", "set_icon_with_as_template"),
    // app (8)
    ZORVU_GRANT("app", "name"), ZORVU_GRANT("app", "version"), ZORVU_GRANT("app", "identifier"),
    ZORVU_GRANT("app", "bundle_type"), ZORVU_GRANT("app", "shell_version"), ZORVU_GRANT("app", "register_listener"),
    ZORVU_GRANT("app", "remove_listener"), ZORVU_GRANT("app", "supports_multiple_windows"),
    // path (8)
    ZORVU_GRANT("path", "resolve_directory"), ZORVU_GRANT("path", "resolve"), ZORVU_GRANT("path", "normalize"),
    ZORVU_GRANT("path", "join"), ZORVU_GRANT("path", "dirname"), ZORVU_GRANT("path", "extname"),
    ZORVU_GRANT("path", "basename"), ZORVU_GRANT("path", "is_absolute"),
    // image (5)
    ZORVU_GRANT("image", "new"), ZORVU_GRANT("image", "from_bytes"), ZORVU_GRANT("image", "from_path"),
    ZORVU_GRANT("image", "rgba"), ZORVU_GRANT("image", "size"),
    // event (4)
    ZORVU_GRANT("event", "emit"), ZORVU_GRANT("event", "emit_to"), ZORVU_GRANT("event", "listen"),
    ZORVU_GRANT("event", "unlisten"),
    // webview (4)
    ZORVU_GRANT("webview", "get_all_webviews"), ZORVU_GRANT("webview", "webview_position"),
    ZORVU_GRANT("webview", "webview_size"), ZORVU_GRANT("webview", "internal_toggle_devtools"),
    // updater (4)
    ZORVU_GRANT("updater", "check"), ZORVU_GRANT("updater", "download"),
    ZORVU_GRANT("updater", "download_and_install"), ZORVU_GRANT("updater", "install"),
    // process (1), resources (1)
    ZORVU_GRANT("process", "restart"),
    ZORVU_GRANT("resources", "close"),
};

#undef ZORVU_GRANT

static_assert(std::size(kGrants) == 98);

}  // namespace

std::span<const shell::Grant> window_grants() { return kGrants; }

}  // namespace zorvu
