#include <pthread.h>

#include <cstring>

#include "platform/thread.h"

namespace zorvu::platform {
namespace {

struct Start {
  const char* name;
  const std::function<void()>* body;
};

void* start(void* arg) {
  const auto* s = static_cast<Start*>(arg);
  char name[16] = {};  // the kernel keeps 15 characters
  std::strncpy(name, s->name, sizeof name - 1);
  pthread_setname_np(pthread_self(), name);
  (*s->body)();
  return nullptr;
}

}  // namespace

std::string run_and_join(const char* name, std::size_t stack_size, const std::function<void()>& body) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int error = pthread_attr_setstacksize(&attributes, stack_size);
  Start s{name, &body};
  pthread_t thread{};
  if (error == 0) error = pthread_create(&thread, &attributes, start, &s);
  pthread_attr_destroy(&attributes);
  if (error != 0) return std::strerror(error);
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace zorvu::platform
