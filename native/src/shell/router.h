#pragma once
// Where a page call goes: the origin and key check, the permission check for plug-in commands,
// the command sets, and the program's own command handler for every other name.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/command_call.h"
#include "shell/acl.h"
#include "shell/plugin.h"

namespace zorvu::shell {

struct PageCall {
  std::string origin;  // origin of the page that sent the call, "zorvu://pos"
  std::string window;  // label of its window
  std::string key;
  std::string name;
  CommandPayload payload;
  std::function<void(Reply)> answer;
};

using CommandHandler = std::function<bool(CommandCall)>;

class CommandRouter {
 public:
  CommandRouter(std::string key, std::string app_origin, Acl acl, CommandHandler handler, std::ostream& diagnostics)
      : key_(std::move(key)),
        app_origin_(std::move(app_origin)),
        acl_(std::move(acl)),
        handler_(std::move(handler)),
        diagnostics_(diagnostics) {}

  // Sets are looked up by name; they are kept in the order added.
  void add_set(Plugin& set) { sets_.push_back(&set); }

  // Answers through `call.answer` at most once; a call from another origin or with a wrong key
  // is reported on the diagnostics stream and gets no answer at all.
  void dispatch(PageCall call);
  // A call whose message the shell could not read: answered with an error (naming the command
  // when its name could be read) when its origin is the app's and its key matches or could
  // not be read; otherwise dropped as dispatch drops it.
  void refuse_unreadable(PageCall call);

 private:
  std::string key_;
  std::string app_origin_;
  Acl acl_;
  CommandHandler handler_;
  std::ostream& diagnostics_;
  std::vector<Plugin*> sets_;
};

}  // namespace zorvu::shell
