// The page around the game: checks for WebGL 2, downloads the program and its data with a
// progress bar, hands the query string's `arg` values to it as its command line, keeps its
// saves in IndexedDB (one saving tab at a time), and keeps the phone page still (no
// scrolling, zooming, selecting or long-press menus).
"use strict";
(function () {
  const build = window.ARCHERY_BUILD;  // {id, files: {name: raw bytes}}
  const cover = document.getElementById("cover");
  const fill = document.getElementById("fill");
  const statusLine = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const params = new URLSearchParams(location.search);

  function fail(text) {
    cover.classList.add("failed");
    cover.style.display = "flex";
    statusLine.textContent = text;
  }

  // --- a phone page that stays put ---------------------------------------------------------
  const still = (e) => e.preventDefault();
  document.addEventListener("touchmove", still, { passive: false });
  document.addEventListener("gesturestart", still);
  document.addEventListener("contextmenu", still);
  document.addEventListener("selectstart", still);
  document.addEventListener("dblclick", still);

  // Full screen and portrait on the first tap, where the browser allows it; the first touch
  // also lets sound start (browsers keep audio silent until the player touches the page).
  let firstTouch = true;
  function onFirstTouch() {
    if (!firstTouch) return;
    firstTouch = false;
    const root = document.documentElement;
    if (params.get("fullscreen") !== "0" && root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: "hide" })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("portrait"))
        .catch(() => {});
    }
    unlockAudio();
  }
  function unlockAudio() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  document.addEventListener("touchstart", onFirstTouch, { capture: true, passive: true });
  document.addEventListener("pointerdown", unlockAudio, { capture: true, passive: true });

  // --- WebGL 2 ------------------------------------------------------------------------------
  const probe = document.createElement("canvas").getContext("webgl2");
  if (!probe) {
    fail("This game needs WebGL 2, which this browser does not offer (or has switched off). " +
         "Please open it in a current Chrome, Firefox, Safari or Edge, with hardware acceleration on.");
    return;
  }
  const probeLose = probe.getExtension("WEBGL_lose_context");
  if (probeLose) probeLose.loseContext();

  // --- one saving tab -----------------------------------------------------------------------
  // The tab holding the lock saves; any other tab reads the saves and plays without saving,
  // as a second copy of the game does on a desktop. Without Web Locks (pages not served
  // over https or from localhost) a heartbeat in localStorage stands in.
  function takeSaveLock() {
    if (navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        navigator.locks.request("archery-saves", { ifAvailable: true }, (lock) => {
          resolve(!!lock);
          return lock ? new Promise(() => {}) : null;  // held for the page's lifetime
        }).catch(() => resolve(true));
      });
    }
    try {
      const key = "archery-saving-tab";
      const me = Math.random().toString(36).slice(2);
      const held = JSON.parse(localStorage.getItem(key) || "null");
      if (held && Date.now() - held.t < 4000) return Promise.resolve(false);
      const beat = () => localStorage.setItem(key, JSON.stringify({ id: me, t: Date.now() }));
      beat();
      setInterval(beat, 1000);
      addEventListener("pagehide", () => {
        const now = JSON.parse(localStorage.getItem(key) || "null");
        if (now && now.id === me) localStorage.removeItem(key);
      });
      return Promise.resolve(true);
    } catch (e) {
      return Promise.resolve(true);
    }
  }

  // --- download with progress ---------------------------------------------------------------
  const names = ["archery.js", "archery.wasm", "archery.data"];
  const total = names.reduce((sum, n) => sum + build.files[n], 0);
  const received = {};
  function progress() {
    const got = names.reduce((sum, n) => sum + (received[n] || 0), 0);
    const part = Math.min(1, got / total);
    fill.style.width = (100 * part).toFixed(1) + "%";
    statusLine.textContent = "Loading… " + Math.round(100 * part) + "% of " +
      (total / 1048576).toFixed(1) + " MB";
  }
  async function download(name) {
    const response = await fetch(name + "?v=" + build.id);
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      received[name] = whole.byteLength;
      progress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
      received[name] = size;
      progress();
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    return bytes.buffer;
  }

  const started = performance.now();
  window.archeryTimes = { start: started };
  progress();

  Promise.all([takeSaveLock(), ...names.map(download)]).then(([saving, js, wasm, data]) => {
    window.archeryTimes.downloaded = performance.now();
    startProgram(saving, js, wasm, data);
  }).catch((e) => {
    fail("The game could not be downloaded (" + e.message + "). Check the connection and reload.");
  });

  function startProgram(saving, js, wasm, data) {
    statusLine.textContent = "Starting…";
    let syncing = false, again = false;
    function flushSaves() {
      if (!saving) return;
      if (syncing) { again = true; return; }
      syncing = true;
      FS.syncfs(false, (err) => {
        syncing = false;
        if (err) console.warn("archery: saves not written to browser storage: " + err);
        if (again) { again = false; flushSaves(); }
      });
    }
    window.Module = {
      canvas: canvas,
      arguments: params.getAll("arg"),
      archerySaving: saving,
      archeryFlushSaves: flushSaves,
      archeryExited: (code) => {
        window.archeryExitCode = code;
        console.log("archery: the program finished with code " + code);
      },
      archeryFirstFrame: () => { window.archeryTimes.firstFrame = performance.now(); },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      instantiateWasm: (imports, done) => {
        WebAssembly.instantiate(wasm, imports).then((r) => done(r.instance, r.module))
          .catch((e) => fail("The game could not start (" + e.message + ")."));
        return {};
      },
      getPreloadedPackage: () => data,
      preRun: [() => {
        // The save folder lives in IndexedDB: read it back before the program starts.
        FS.mkdir("/save");
        FS.mount(IDBFS, {}, "/save");
        addRunDependency("archery-saves");
        FS.syncfs(true, (err) => {
          if (err) console.warn("archery: saves could not be read from browser storage: " + err);
          removeRunDependency("archery-saves");
        });
      }],
      onRuntimeInitialized: () => {
        window.archeryTimes.started = performance.now();
        cover.style.display = "none";
      },
      onAbort: (what) => fail("The game stopped (" + what + "). Reload the page to play again."),
    };
    const hidden = () => { if (Module._archery_page_hidden) Module._archery_page_hidden(); };
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") hidden();
      else if (Module._archery_page_shown) Module._archery_page_shown();
    });
    addEventListener("pagehide", hidden);
    canvas.addEventListener("webglcontextlost", (e) => {
      e.preventDefault();
      fail("The graphics were lost (the device ran short of memory). Reload the page to play again.");
    });
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([js], { type: "text/javascript" }));
    document.body.appendChild(script);
  }

  if ("serviceWorker" in navigator && window.isSecureContext && params.get("offline") !== "0") {
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("archery: no offline copy: " + e));
  }
})();
