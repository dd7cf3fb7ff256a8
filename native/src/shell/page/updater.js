// Updater operations of the page-side object. `check` answers null (no update) or an update
// whose download reports progress through a channel:
//   {event: 'Started', data: {contentLength}} | {event: 'Progress', data: {chunkLength}} | {event: 'Finished'}
(function () {
  'use strict';
  var shell = window.__ZORVU__;
  if (!shell) return;

  function progressChannel(onEvent) {
    return new shell.Channel(function (message) {
      if (typeof onEvent === 'function') onEvent(message);
    });
  }

  function Update(metadata) {
    this.rid = metadata.rid;
    this.available = true;
    this.currentVersion = metadata.currentVersion;
    this.version = metadata.version;
    this.date = metadata.date;
    this.body = metadata.body;
    this.rawJson = metadata.rawJson;
  }
  Update.prototype.download = function (onEvent, options) {
    return shell.invoke('plugin:updater|download', {
      rid: this.rid,
      onEvent: progressChannel(onEvent),
      timeout: options && options.timeout,
      headers: options && options.headers,
    });
  };
  Update.prototype.install = function () {
    return shell.invoke('plugin:updater|install', { rid: this.rid });
  };
  Update.prototype.downloadAndInstall = function (onEvent, options) {
    return shell.invoke('plugin:updater|download_and_install', {
      rid: this.rid,
      onEvent: progressChannel(onEvent),
      timeout: options && options.timeout,
      headers: options && options.headers,
    });
  };
  Update.prototype.close = function () {
    return shell.invoke('plugin:resources|close', { rid: this.rid });
  };

  shell.updater = {
    Update: Update,
    check: function (options) {
      var args = {};
      if (options) {
        if (options.timeout !== undefined) args.timeout = options.timeout;
        if (options.headers !== undefined) args.headers = options.headers;
      }
      return shell.invoke('plugin:updater|check', args).then(function (metadata) {
        return metadata ? new Update(metadata) : null;
      });
    },
  };
})();
