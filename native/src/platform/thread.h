#pragma once
// A named thread with a chosen stack size, run and joined at once.
#include <cstddef>
#include <functional>
#include <string>

namespace zorvu::platform {

// Runs `body` on a new thread and waits for it. Returns an empty text, or the operating
// system's error when the thread cannot be created.
std::string run_and_join(const char* name, std::size_t stack_size, const std::function<void()>& body);

}  // namespace zorvu::platform
