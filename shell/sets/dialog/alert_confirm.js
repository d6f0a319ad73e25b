// The web view's own alert and confirm would block the page; native dialogs of the host replace them.
(function () {
  "use strict";
  function invoke(command, args) {
    var ipc = window.__TV_IPC__;
    if (!ipc) return Promise.reject("host bridge missing");
    return fetch(ipc.base + encodeURIComponent(command), {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-TV-Invoke-Key": ipc.key },
      body: JSON.stringify(args),
    }).then(function (response) {
      return response.json().then(function (value) {
        if (response.ok) return value;
        throw value;
      });
    });
  }

  function text(message) {
    return message === undefined ? "" : String(message);
  }

  window.alert = function (message) {
    invoke("plugin:dialog|message", { message: text(message) }).catch(function (error) {
      console.error(error);
    });
  };

  window.confirm = function (message) {
    return invoke("plugin:dialog|confirm", { message: text(message) });
  };
})();
