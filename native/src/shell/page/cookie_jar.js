// document.cookie for the app's own origin, which the web view keeps no cookies for. The jar
// lives in local storage, so it survives a restart with the rest of the page's storage. A
// sign-in that returns with "#token=..." in the address leaves the token here as the `token`
// cookie, and the fragment is taken out of the address before the page's scripts run.
(function () {
  'use strict';
  var STORE = 'zorvu:cookie-jar';
  var storage;
  try {
    storage = window.localStorage;
  } catch (e) {
    return;
  }

  function load() {
    try {
      var jar = JSON.parse(storage.getItem(STORE) || '{}');
      return jar && typeof jar === 'object' ? jar : {};
    } catch (e) {
      return {};
    }
  }

  function live(jar) {
    var now = Date.now();
    var changed = false;
    Object.keys(jar).forEach(function (name) {
      var cookie = jar[name];
      if (!cookie || typeof cookie.value !== 'string' || (cookie.expires !== null && cookie.expires <= now)) {
        delete jar[name];
        changed = true;
      }
    });
    return changed;
  }

  function save(jar) {
    try {
      storage.setItem(STORE, JSON.stringify(jar));
    } catch (e) {
      // A full storage keeps the previous jar.
    }
  }

  function read() {
    var jar = load();
    if (live(jar)) save(jar);
    return Object.keys(jar)
      .map(function (name) {
        return name ? name + '=' + jar[name].value : jar[name].value;
      })
      .join('; ');
  }

  function write(text) {
    var parts = String(text).split(';');
    var pair = parts.shift();
    var eq = pair.indexOf('=');
    var name = (eq < 0 ? '' : pair.slice(0, eq)).trim();
    var value = (eq < 0 ? pair : pair.slice(eq + 1)).trim();
    var expires = null;
    parts.forEach(function (attribute) {
      var at = attribute.indexOf('=');
      var key = (at < 0 ? attribute : attribute.slice(0, at)).trim().toLowerCase();
      var arg = at < 0 ? '' : attribute.slice(at + 1).trim();
      if (key === 'max-age' && /^-?\d+$/.test(arg)) expires = Date.now() + Number(arg) * 1000;
      else if (key === 'expires' && expires === null) {
        var when = Date.parse(arg);
        if (!isNaN(when)) expires = when;
      }
    });
    var jar = load();
    if (expires !== null && expires <= Date.now()) delete jar[name];
    else jar[name] = { value: value, expires: expires };
    live(jar);
    save(jar);
  }

  Object.defineProperty(Document.prototype, 'cookie', {
    configurable: true,
    enumerable: true,
    get: read,
    set: write,
  });

  // The sign-in's return address: zorvu://pos/<route>#token=<url-encoded token>[&...]
  var fragment = window.location.hash.slice(1);
  if (fragment) {
    var rest = [];
    var token = null;
    fragment.split('&').forEach(function (item) {
      var eq = item.indexOf('=');
      var key = eq < 0 ? item : item.slice(0, eq);
      if (key === 'token' && eq >= 0) {
        try {
          token = decodeURIComponent(item.slice(eq + 1));
        } catch (e) {
          token = null;
        }
      } else if (item) rest.push(item);
    });
    if (token) {
      write('token=' + encodeURIComponent(token) + '; path=/');
      var address = window.location.pathname + window.location.search + (rest.length ? '#' + rest.join('&') : '');
      window.history.replaceState(window.history.state, '', address);
    }
  }
})();
