// Process operations of the page-side object.
(function () {
  'use strict';
  var shell = window.__ZORVU__;
  if (!shell) return;
  shell.process = {
    exit: function (code) {
      return shell.invoke('plugin:process|exit', { code: code === undefined ? 0 : code });
    },
    restart: function () {
      return shell.invoke('plugin:process|restart');
    },
  };
})();
