// Opens links to other origins in the system's handler instead of the web view.
(function () {
  "use strict";
  if (window.__TV_LINK_CLICK__) return;
  window.__TV_LINK_CLICK__ = true;

  var schemes = ["http:", "https:", "mailto:", "tel:"];

  function invoke(command, args) {
    var ipc = window.__TV_IPC__;
    return ipc ? ipc.invoke(command, args) : Promise.reject("host bridge missing");
  }

  function nearestLink(event) {
    var path = event.composedPath ? event.composedPath() : [];
    for (var i = 0; i < path.length; i++) {
      var node = path[i];
      if (node && node.tagName && node.tagName.toUpperCase() === "A") return node;
    }
    return null;
  }

  // An opaque origin ("null") never equals another one, so mailto: and tel: always count as foreign.
  function sameOrigin(url) {
    return url.origin !== "null" && url.origin === window.location.origin;
  }

  window.addEventListener("click", function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var link = nearestLink(event);
    if (!link || !link.href) return;
    if (!(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    var url;
    try {
      url = new URL(link.href);
    } catch (e) {
      return;
    }
    if (sameOrigin(url) || schemes.indexOf(url.protocol) < 0) return;
    event.preventDefault();
    invoke("plugin:opener|open_url", { url: url.href }).catch(function (error) {
      console.error(error);
    });
  });
})();
