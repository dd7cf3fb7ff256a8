#pragma once
// The compiled-in application configuration of Zorvu POS.
#include "shell/app_config.h"
#include "shell/embedded_assets.h"

namespace zorvu {

// Assembles the whole configuration around the embedded web assets; runs once, on the start-up
// thread. Throws only when memory runs out (every value it reads is a constant that parses).
shell::AppConfig build_app_context(const shell::EmbeddedAssets& assets);

// The window's grants of plug-in commands, "main" only.
std::span<const shell::Grant> window_grants();

}  // namespace zorvu
