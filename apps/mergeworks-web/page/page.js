// The page around the game: sizes the canvas to the screen's pixels, runs the frames on the
// display's refresh at the game's 40 frames per second, turns pointers and keys into the game's
// fingers and keys, plays its sound through Web Audio once the player has touched the page, and
// pauses (and saves) the game while the page is hidden. The configuration document and the NFT
// service come from the service emulator beside the page (tools/serve-web.sh) unless the
// address names others.
"use strict";

(function () {
  const FRAME_MS = 1000 / 40;
  const LONGEST_SIDE = 1920; // canvas pixels; a larger screen is scaled up by the browser
  const SERVICE_PORT = 8470; // where tools/serve-web.sh runs the service emulator, on the page's host
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById("game");
  const message = document.getElementById("message");
  const g = canvas.getContext("2d", { alpha: false });

  function seed() {
    if (params.has("seed")) return Number(params.get("seed")) || 1;
    const words = new Uint32Array(2);
    window.crypto.getRandomValues(words);
    return (words[0] % 2097152) * 4294967296 + words[1];
  }

  // ?service-url=, ?config-url= and ?analytics-url= name other addresses (an empty ?config-url=
  // downloads nothing; an empty ?analytics-url= keeps the events in the page's storage).
  function options() {
    const service = params.get("service-url") || `${window.location.protocol}//${window.location.hostname}:${SERVICE_PORT}`;
    const root = service.replace(/\/+$/, "").replace(/\/api\/v0\.4$/, "");
    const config = params.has("config-url") ? params.get("config-url") : root + "/config.json";
    const analytics = params.has("analytics-url") ? params.get("analytics-url") : root + "/analytics/events";
    return JSON.stringify({ serviceUrl: service, configUrl: config, analyticsUrl: analytics,
                            simulateAds: params.has("simulate-ads"),
                            online: navigator.onLine !== false });
  }

  function text(M, value) {
    const size = M.lengthBytesUTF8(value) + 1;
    const at = M._malloc(size);
    M.stringToUTF8(value, at, size);
    return at;
  }

  // Canvas pixels for the element's size on screen at the device's pixel ratio.
  function backingSize() {
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    let w = Math.max(1, Math.round(rect.width * ratio));
    let h = Math.max(1, Math.round(rect.height * ratio));
    const longest = Math.max(w, h);
    if (longest > LONGEST_SIDE) {
      w = Math.max(1, Math.round((w * LONGEST_SIDE) / longest));
      h = Math.max(1, Math.round((h * LONGEST_SIDE) / longest));
    }
    return [w, h];
  }

  MergeworksModule({
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  }).then((M) => {
    const [width, height] = backingSize();
    canvas.width = width;
    canvas.height = height;
    const given = text(M, options());
    const started = M._mw_start(width, height, seed(), params.get("device") === "tablet" ? 1 : 0,
                                params.has("skip-tutorial") ? 1 : 0, given);
    M._free(given);
    if (!started) {
      message.textContent = "The game could not start.";
      return;
    }
    message.remove();

    // ---- drawing: the changed rectangles of the game's canvas, copied as they are
    let image = null;
    function present(count) {
      const w = M._mw_width(), h = M._mw_height(), at = M._mw_pixels();
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      // The memory may have grown (a new buffer): the view is made again then.
      if (!image || image.width !== w || image.height !== h || image.data.buffer !== M.HEAPU8.buffer ||
          image.data.byteOffset !== at) {
        image = new ImageData(new Uint8ClampedArray(M.HEAPU8.buffer, at, w * h * 4), w, h);
      }
      const rects = new Int32Array(M.HEAPU8.buffer, M._mw_damage(), count * 4);
      for (let i = 0; i < count; ++i) {
        g.putImageData(image, 0, 0, rects[i * 4], rects[i * 4 + 1], rects[i * 4 + 2], rects[i * 4 + 3]);
      }
    }

    // ---- the frame loop
    let hidden = document.visibilityState === "hidden";
    let last = performance.now();
    let frames = 0;
    let lastFrameMs = 0; // the game's step, the drawing and the copy to the page's canvas
    let lastCopyMs = 0;  // the copy alone
    function frame(now) {
      window.requestAnimationFrame(frame);
      if (hidden || now - last < FRAME_MS - 2) return; // at most 40 frames a second
      const seconds = (now - last) / 1000;
      last = now;
      const started = performance.now();
      const count = M._mw_frame(seconds);
      const stepped = performance.now();
      if (count > 0) present(count);
      lastFrameMs = performance.now() - started;
      lastCopyMs = performance.now() - stepped;
      ++frames;
    }
    window.requestAnimationFrame(frame);

    function resized() {
      const [w, h] = backingSize();
      if (w !== M._mw_width() || h !== M._mw_height()) {
        M._mw_resize(w, h);
        const count = M._mw_frame(0);
        if (count > 0) present(count);
      }
    }
    window.addEventListener("resize", resized);

    // ---- fingers: pointers (mouse, pen, touch) get the lowest free finger number
    const fingers = new Map();
    function at(e) {
      const rect = canvas.getBoundingClientRect();
      return [((e.clientX - rect.left) * canvas.width) / rect.width, ((e.clientY - rect.top) * canvas.height) / rect.height];
    }
    function finger(e, kind) {
      let id = fingers.get(e.pointerId);
      if (kind === 0) {
        if (id !== undefined) return;
        id = 0;
        const used = new Set(fingers.values());
        while (used.has(id)) ++id;
        fingers.set(e.pointerId, id);
        try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
      } else if (id === undefined) {
        return;
      }
      const [x, y] = at(e);
      M._mw_pointer(id, kind, x, y);
      if (kind === 2) fingers.delete(e.pointerId);
    }
    canvas.addEventListener("pointerdown", (e) => { e.preventDefault(); startAudio(); canvas.focus(); finger(e, 0); });
    canvas.addEventListener("pointermove", (e) => { e.preventDefault(); finger(e, 1); });
    canvas.addEventListener("pointerup", (e) => { e.preventDefault(); finger(e, 2); });
    canvas.addEventListener("pointercancel", (e) => finger(e, 2));
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());

    // ---- a text pasted into the page (Ctrl+V, a long press's Paste): the save import reads it
    // where the browser does not let the page read the clipboard itself
    window.addEventListener("paste", (e) => {
      const pasted = e.clipboardData ? e.clipboardData.getData("text") : "";
      if (!pasted) return;
      const at = text(M, pasted);
      M._mw_clipboard_paste(at);
      M._free(at);
    });

    // ---- keys: Escape and the browser's back are the game's back
    window.addEventListener("keydown", (e) => {
      if (e.repeat) return;
      startAudio();
      M._mw_key(e.key === "Escape" || e.key === "GoBack" || e.key === "BrowserBack" ? 1 : 0);
    });
    window.history.pushState({ mergeworks: true }, "");
    window.addEventListener("popstate", () => {
      M._mw_key(1);
      window.history.pushState({ mergeworks: true }, ""); // back stays in the game
    });

    // ---- sound: started by the first touch or key, as browsers require
    let audio = null;
    function startAudio() {
      if (audio) {
        if (audio.state === "suspended" && !hidden) audio.resume();
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
      const block = 2048;
      const node = audio.createScriptProcessor(block, 0, 1);
      const samples = M._malloc(block * 4);
      node.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        M._mw_mix(samples, out.length, audio.sampleRate);
        out.set(new Float32Array(M.HEAPU8.buffer, samples, out.length));
      };
      node.connect(audio.destination);
      audio.resume();
    }

    // ---- hidden and shown: the game pauses and saves, then goes on
    function visibility() {
      const nowHidden = document.visibilityState === "hidden";
      if (nowHidden === hidden) return;
      hidden = nowHidden;
      M._mw_pause(hidden ? 1 : 0);
      if (audio) hidden ? audio.suspend() : audio.resume();
      last = performance.now(); // the time away is not played as one long frame
    }
    document.addEventListener("visibilitychange", visibility);
    window.addEventListener("pagehide", () => M._mw_pause(1));
    window.addEventListener("pageshow", () => { if (document.visibilityState !== "hidden") M._mw_pause(0); });

    // ---- the network: the browser's own idea of being online
    window.addEventListener("online", () => M._mw_online(1));
    window.addEventListener("offline", () => M._mw_online(0));

    // ---- for tests and developers: the game's state as the headless dump gives it. Its
    // analytics are the events since the last state; analytics() keeps the latest ones seen.
    const analytics = [];
    function state() {
      const s = JSON.parse(M.UTF8ToString(M._mw_state()));
      if (Array.isArray(s.analytics)) {
        analytics.push(...s.analytics);
        if (analytics.length > 1000) analytics.splice(0, analytics.length - 1000);
      }
      return s;
    }
    window.mergeworks = {
      state,
      analytics: () => analytics.slice(),
      // A node as a player sees it (image, button, text) and its centre in canvas pixels; null
      // when the scene has none by that path.
      node: (path) => {
        const at = text(M, path);
        const answer = JSON.parse(M.UTF8ToString(M._mw_node(at)));
        M._free(at);
        return answer;
      },
      frames: () => frames,
      frameMs: () => lastFrameMs,
      copyMs: () => lastCopyMs,
      // The next frame draws and copies the whole picture (what a frame costs at worst).
      repaintAll: () => M._mw_invalidate(),
      // A developer action, only on a page opened with ?dev.
      dev: (command) => {
        if (!params.has("dev")) throw new Error("developer actions need ?dev in the address");
        const at = text(M, JSON.stringify(command));
        const error = M.UTF8ToString(M._mw_dev(at));
        M._free(at);
        if (error) throw new Error(error);
      },
    };
    window.dispatchEvent(new Event("mergeworks-ready"));
  }).catch((error) => {
    message.textContent = "The game could not load: " + error;
    console.error(error);
  });
})();
