// The shell's private transport, added first to every page of the app's own origin. It alone
// holds this launch's command key.
(function () {
  'use strict';
  if (window.__ZORVU_IPC__) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.zorvu;
  if (!handler) return;
  var KEY = '@@ZORVU_COMMAND_KEY@@';
  var postMessage = handler.postMessage.bind(handler);
  var callbacks = new Map();
  var nextCallback = 1;

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  function never() {
    return new Promise(function () {});
  }

  // Answers are JSON text; an error answer is its plain message; a dropped call never settles.
  function post(cmd, args) {
    var message = { key: KEY, cmd: String(cmd) };
    if (args instanceof ArrayBuffer) message.raw = toBase64(new Uint8Array(args));
    else if (ArrayBuffer.isView(args)) message.raw = toBase64(new Uint8Array(args.buffer, args.byteOffset, args.byteLength));
    else message.args = args === undefined ? {} : JSON.parse(JSON.stringify(args));
    return postMessage(message).then(
      function (reply) {
        return typeof reply === 'string' ? JSON.parse(reply) : never();
      },
      function (error) {
        throw error && typeof error.message === 'string' ? error.message : String(error);
      }
    );
  }

  function transformCallback(fn, once) {
    var id = nextCallback++;
    callbacks.set(id, { fn: fn, once: !!once });
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  // Run by the shell for events and channel messages.
  function runCallback(id, value) {
    var entry = callbacks.get(id);
    if (!entry) return;
    if (entry.once) callbacks.delete(id);
    entry.fn(value);
  }

  Object.defineProperty(window, '__ZORVU_IPC__', {
    value: Object.freeze({
      post: post,
      transformCallback: transformCallback,
      unregisterCallback: unregisterCallback,
      runCallback: runCallback,
    }),
  });
})();
