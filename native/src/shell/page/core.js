// The page-side object of the Zorvu POS shell. Its presence tells the web half that it runs
// inside the desktop program.
(function () {
  'use strict';
  var ipc = window.__ZORVU_IPC__;
  if (!ipc || window.__ZORVU__) return;

  // A stream of messages from a command, passed to it as an argument (`onEvent`, say).
  function Channel(onmessage) {
    this.onmessage = typeof onmessage === 'function' ? onmessage : function () {};
    var self = this;
    this.id = ipc.transformCallback(function (message) {
      self.onmessage(message);
    });
  }
  Channel.prototype.toJSON = function () {
    return '__ZORVU_CHANNEL__:' + this.id;
  };

  function invoke(cmd, args, options) {
    void options;
    return ipc.post(cmd, args);
  }

  function listen(event, handler) {
    var callback = ipc.transformCallback(handler);
    return invoke('plugin:event|listen', { event: event, target: { kind: 'Any' }, handler: callback }).then(
      function (eventId) {
        return function unlisten() {
          ipc.unregisterCallback(callback);
          return invoke('plugin:event|unlisten', { event: event, eventId: eventId });
        };
      }
    );
  }

  function emit(event, payload) {
    return invoke('plugin:event|emit', { event: event, payload: payload });
  }

  Object.defineProperty(window, '__ZORVU__', {
    value: {
      invoke: invoke,
      Channel: Channel,
      transformCallback: ipc.transformCallback,
      unregisterCallback: ipc.unregisterCallback,
      event: { listen: listen, emit: emit },
      app: {
        getName: function () { return invoke('plugin:app|name'); },
        getVersion: function () { return invoke('plugin:app|version'); },
        getIdentifier: function () { return invoke('plugin:app|identifier'); },
      },
    },
    enumerable: true,
  });
})();
