#include <windows.h>

#include "platform/thread.h"
#include "platform/windows/wide_text.h"

namespace zorvu::platform {
namespace {

struct Start {
  const char* name;
  const std::function<void()>* body;
};

// SetThreadDescription exists from Windows 10 1607 on and is looked up where it runs; a
// thread without a name runs just the same.
void name_this_thread(const char* name) {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return;
  const FARPROC found = GetProcAddress(kernel, "SetThreadDescription");
  if (found == nullptr) return;
  reinterpret_cast<SetDescription>(reinterpret_cast<void*>(found))(GetCurrentThread(), widen(name).c_str());
}

DWORD WINAPI start(void* arg) {
  const auto* s = static_cast<Start*>(arg);
  name_this_thread(s->name);
  (*s->body)();
  return 0;
}

}  // namespace

std::string run_and_join(const char* name, std::size_t stack_size, const std::function<void()>& body) {
  Start s{name, &body};
  const HANDLE thread = CreateThread(nullptr, stack_size, start, &s, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return system_message(GetLastError());
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return {};
}

}  // namespace zorvu::platform
