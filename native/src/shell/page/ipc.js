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
  // Taken before any page script runs: nothing the page puts in place later ever sees the key.
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var HEAD = '{"key":' + stringify(KEY) + ',"cmd":';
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
  // The message is one JSON text, put together here: no page object ever holds the key, and the
  // engine hands a string to the shell as it is, where an object is copied member by member in
  // both processes (about half a millisecond more for a receipt, on the way to the paper).
  function post(cmd, args) {
    var name = String(cmd);
    var body;
    if (args instanceof ArrayBuffer) {
      body = '"raw":' + stringify(toBase64(new Uint8Array(args)));
    } else if (ArrayBuffer.isView(args)) {
      body = '"raw":' + stringify(toBase64(new Uint8Array(args.buffer, args.byteOffset, args.byteLength)));
    } else {
      var plain = args === undefined ? '{}' : stringify(args);
      if (typeof plain !== 'string') throw new TypeError('the arguments of `' + name + '` are not JSON');
      body = '"args":' + plain;
    }
    return postMessage(HEAD + stringify(name) + ',' + body + '}').then(
      function (reply) {
        return typeof reply === 'string' ? parse(reply) : never();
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
