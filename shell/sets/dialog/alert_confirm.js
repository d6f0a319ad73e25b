// The web view's own alert and confirm would block the page; native dialogs of the host replace them.
(function () {
  "use strict";
  function invoke(command, args) {
    var ipc = window.__TV_IPC__;
    return ipc ? ipc.invoke(command, args) : Promise.reject("host bridge missing");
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
