#pragma once
// A command set the shell routes "plugin:<name>|<command>" calls to: a built-in set or a plug-in.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/arg_reader.h"
#include "base/result.h"
#include "shell/app_config.h"

namespace zorvu::shell {

// Command sets write their answers as a mutable tree: none of them is on a hot path.
using Json = nlohmann::json;

inline std::string json_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }
inline Reply ok_json(const Json& value) { return Reply::success_json(json_text(value)); }
// A set's answer: its value as JSON, or its failure's text.
inline Reply reply_of(const Result<Json>& outcome) {
  return outcome ? ok_json(outcome.value()) : Reply::failure(outcome.error());
}

// Objects the page holds by id (an update found by the updater, say), on the main thread only.
class ResourceTable {
 public:
  template <class T>
  std::uint64_t add(std::shared_ptr<T> resource) {
    const std::uint64_t id = next_++;
    resources_[id] = std::move(resource);
    return id;
  }
  template <class T>
  std::shared_ptr<T> get(std::uint64_t id) const {
    const auto found = resources_.find(id);
    if (found == resources_.end()) return nullptr;
    const auto* held = std::any_cast<std::shared_ptr<T>>(&found->second);
    return held ? *held : nullptr;
  }
  void close(std::uint64_t id) { resources_.erase(id); }

 private:
  std::map<std::uint64_t, std::any> resources_;
  std::uint64_t next_ = 1;
};

// What the shell lends its command sets: pushing to the page, the main thread, the resource
// table and ending the process.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
  // Runs `task` on the main thread, where page answers and page callbacks must happen.
  virtual void run_on_main(std::function<void()> task) = 0;
  virtual ResourceTable& resources() = 0;
  // Runs the page's registered callback `id` with a JSON value (events, channel messages).
  virtual void page_callback(std::uint64_t id, std::string json) = 0;
  virtual void exit_process(int code) = 0;
  // Starts the program again once the page's storage is written, then ends this process.
  virtual void restart_process() = 0;
};

struct PluginCall {
  std::string_view name;     // the full name, "plugin:app|version"
  std::string_view command;  // "version"
  std::string_view window;   // label of the calling window
  ArgReader& args;           // its failures name `command`
  std::function<void(Reply)> answer;
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  // Called once, in registration order, before the event loop; a failure is a fatal start-up error.
  virtual Check initialize(const AppConfig&, ShellHost&) { return pass(); }
  // Returns false when the set has no such command (nothing answered).
  virtual bool handle(PluginCall& call) = 0;
};

// A channel the page passed as an argument: messages go to its callback, in order.
class Channel {
 public:
  Channel(ShellHost& host, std::uint64_t id) : host_(&host), id_(id) {}
  void send(std::string json) const { host_->page_callback(id_, std::move(json)); }
  std::uint64_t id() const { return id_; }

 private:
  ShellHost* host_;
  std::uint64_t id_;
};

// The page writes a channel as "__ZORVU_CHANNEL__:<id>".
inline constexpr std::string_view kChannelPrefix = "__ZORVU_CHANNEL__:";
std::optional<std::uint64_t> channel_id(JsonValue value);

// Readers of the sets' arguments, in the sets' own words: each failure is the reader's
// invalid-arguments text ending in "expected {what}".
// A page-held id (a callback, an event, a resource): an integer of 0 or more.
bool read_id(ArgReader& args, std::string_view key, std::string_view what, std::uint64_t& out);
// The text under key when there is one, else the fallback.
std::string text_or(const ArgReader& args, std::string_view key, std::string_view fallback);
// The value under key as the page sent it; null when there is none.
Json json_or_null(const ArgReader& args, std::string_view key);

}  // namespace zorvu::shell
