// Runs in the top frame before any page script: hands a page of our own origin its invoke key,
// the one road to the host (`invoke`, `invokeRaw`) and the registry of channels the host sends
// messages on. The host writes its four values in place of the upper-case names; test pages
// give their own.
(function () {
  "use strict";
  // Pages of any other origin never see the key.
  if (location.protocol !== __TV_PROTOCOL__ || location.host !== __TV_HOST__) return;
  if (window.__TV_IPC__) return;

  const key = __TV_INVOKE_KEY__;
  const base = __TV_CALL_BASE__;

  const channels = new Map();

  // Channel ids go on from a random point of the safe-integer range (below 2^52, so 2^52 more
  // fit): a message meant for an earlier page of the window names no channel of this one.
  function firstChannelId() {
    const words = new Uint32Array(2);
    crypto.getRandomValues(words);
    return (words[0] % 0x100000) * 0x100000000 + words[1] + 1;
  }

  function readAnswer(response) {
    const type = response.headers.get("Content-Type") || "";
    if (type.startsWith("application/octet-stream")) return response.arrayBuffer();
    return response.text().then(function (text) {
      if (!type.startsWith("application/json")) return text;
      try {
        return text === "" ? null : JSON.parse(text);
      } catch (error) {
        return text;
      }
    });
  }

  // The host's error value itself is the rejection, as callers show or log it.
  function send(command, body, headers) {
    return fetch(base + encodeURIComponent(command), {
      method: "POST",
      body: body,
      headers: Object.assign({}, headers, { "X-TV-Invoke-Key": key }),
    }).then(function (response) {
      return readAnswer(response).then(function (answer) {
        if (response.ok) return answer;
        throw answer;
      });
    });
  }

  window.__TV_IPC__ = {
    key: key,
    base: base,
    channels: channels,
    nextChannelId: firstChannelId(),
    deliver(id, message) {
      const handler = channels.get(id);
      if (handler) handler(message);
    },
    // JSON arguments; channels inside travel as references (their toJSON).
    invoke(command, args, options) {
      let body;
      try {
        body = JSON.stringify(args === undefined ? {} : args);
      } catch (error) {
        return Promise.reject(error);
      }
      const headers = Object.assign({}, options && options.headers, {
        "Content-Type": "application/json",
      });
      return send(command, body, headers);
    },
    // A raw byte body, with `path` and `options` beside it in the X-TV-Args header.
    invokeRaw(command, bytes, beside, options) {
      const values = encodeURIComponent(
        JSON.stringify({ path: beside.path, options: beside.options === undefined ? {} : beside.options }),
      );
      const body = bytes instanceof Uint8Array ? new Uint8Array(bytes) : bytes;
      const headers = Object.assign({}, options && options.headers, {
        "Content-Type": "application/octet-stream",
        "X-TV-Args": values,
      });
      return send(command, body, headers);
    },
  };
})();
