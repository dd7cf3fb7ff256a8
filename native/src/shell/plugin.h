#pragma once
// A command set the shell routes "plugin:<name>|<command>" calls to: a built-in set or a plug-in.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "hardware/records/json_decode.h"
#include "hardware/records/record_writers.h"
#include "shell/app_config.h"

namespace zorvu::shell {

// What the shell lends its command sets: pushing to the page and ending the process.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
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
  const Json& args;
  std::function<void(Reply)> answer;
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  // Called once, in registration order, before the event loop; a throw is a fatal start-up error.
  virtual void initialize(const AppConfig&, ShellHost&) {}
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
std::optional<std::uint64_t> channel_id(const Json& value);

}  // namespace zorvu::shell
