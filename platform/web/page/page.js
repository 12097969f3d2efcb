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
  // The three files download side by side; the program's code is compiled while it arrives.
  const names = ["archery.js", "archery.wasm", "archery.data"];
  const total = names.reduce((sum, n) => sum + build.files[n], 0);
  const received = {};
  const aborter = window.AbortController ? new AbortController() : null;
  function progress() {
    const got = names.reduce((sum, n) => sum + (received[n] || 0), 0);
    const part = Math.min(1, got / total);
    fill.style.width = (100 * part).toFixed(1) + "%";
    statusLine.textContent = "Loading… " + Math.round(100 * part) + "% of " +
      (total / 1048576).toFixed(1) + " MB";
  }
  async function readCounting(name, response) {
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
  async function download(name) {
    const response = await fetch(name + "?v=" + build.id, aborter ? { signal: aborter.signal } : {});
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    if (name !== "archery.wasm") return readCounting(name, response);
    // The code: compiled as it streams in where the browser can, from the whole download
    // where it cannot (an old browser, or a server that sends another content type).
    if (WebAssembly.compileStreaming && response.clone && response.body) {
      const counted = readCounting(name, response.clone());
      const module = await WebAssembly.compileStreaming(response).catch(
        async () => WebAssembly.compile(await counted));
      await counted;
      return module;
    }
    return WebAssembly.compile(await readCounting(name, response));
  }

  const started = performance.now();
  window.archeryTimes = { start: started };
  progress();
  const downloads = Promise.all([takeSaveLock(), ...names.map(download)]);

  // --- WebGL 2 ------------------------------------------------------------------------------
  // The game's context is made here, on its own canvas, while the files download (making one
  // takes a while in some browsers); the program's window then finds it there. It draws into
  // frames of its own and copies them to the canvas, which needs no depth, stencil or
  // smoothing of its own.
  // Sized first as the program's window will size it (the page's size at the device's pixel
  // ratio), so that the drawing buffer is not made twice.
  canvas.width = Math.max(1, Math.floor(canvas.clientWidth * devicePixelRatio));
  canvas.height = Math.max(1, Math.floor(canvas.clientHeight * devicePixelRatio));
  const gl = canvas.getContext("webgl2", { alpha: false, depth: false, stencil: false,
                                           antialias: false, premultipliedAlpha: true });
  if (!gl) {
    downloads.catch(() => {});  // stopped on purpose
    if (aborter) aborter.abort();
    fail("This game needs WebGL 2, which this browser does not offer (or has switched off). " +
         "Please open it in a current Chrome, Firefox, Safari or Edge, with hardware acceleration on.");
    return;
  }
  window.archeryTimes.context = performance.now();
  // The sound's context too: the program's sound device takes this one instead of making its
  // own. It stays silent until the first touch, as browsers ask.
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    try {
      const early = new NativeAudioContext();
      const handOver = function () {
        window.AudioContext = NativeAudioContext;
        if (window.webkitAudioContext) window.webkitAudioContext = NativeAudioContext;
        return early;
      };
      handOver.prototype = NativeAudioContext.prototype;
      window.AudioContext = handOver;
      if (window.webkitAudioContext) window.webkitAudioContext = handOver;
    } catch (e) {
      // The program tries again itself and plays without sound when it cannot.
    }
  }
  window.archeryTimes.audio = performance.now();

  downloads.then(([saving, js, wasm, data]) => {
    window.archeryTimes.downloaded = performance.now();
    startProgram(saving, js, wasm, data);
  }).catch((e) => {
    fail("The game could not be downloaded (" + e.message + "). Check the connection and reload.");
  });

  let held = null;
  window.archeryHeld = () => held === true;
  window.archeryRelease = () => { held = false; };

  // The sound clips are not needed for the first frame (nor heard before the first touch):
  // they download after it, into the program's sound folder, and the program loads them.
  const soundFolder = "/content/sounds";
  function loadSounds() {
    fetch("archery-sounds.data?v=" + build.id)
      .then((r) => { if (!r.ok) throw new Error(r.status + " " + r.statusText); return r.arrayBuffer(); })
      .then((whole) => {
        if (build.sounds.reduce((sum, [, size]) => sum + size, 0) !== whole.byteLength) {
          throw new Error("the sound package does not match this build");
        }
        let at = 0;
        for (const [name, size] of build.sounds) {
          FS.writeFile(soundFolder + "/" + name, new Uint8Array(whole, at, size));
          at += size;
        }
        window.archeryTimes.sounds = performance.now();
        Module._archery_sounds_arrived();
      })
      .catch((e) => console.warn("archery: no sound clips (" + e.message + "); playing without sound"));
  }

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
        if (code !== 0 && !window.archeryTimes.firstFrame) {
          fail("The game could not start (see the browser's console). Reload the page to try again.");
        }
      },
      // `?hold=win` (or `lose`): the bot waits at its first such result screen, the game
      // running on, until `archeryRelease()` (a test takes its picture meanwhile).
      archeryResultScreen: (won) => {
        if (held === null && params.get("hold") === (won ? "win" : "lose")) held = true;
        return held !== true;
      },
      archeryFirstFrame: () => {
        window.archeryTimes.firstFrame = performance.now();
        cover.style.display = "none";
        loadSounds();
        keepOffline();
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      instantiateWasm: (imports, done) => {
        WebAssembly.instantiate(wasm, imports).then((instance) => done(instance, wasm))
          .catch((e) => fail("The game could not start (" + e.message + ")."));
        return {};
      },
      getPreloadedPackage: () => data,
      preRun: [() => {
        // The sound clips' folder, empty until they arrive after the first frame.
        FS.mkdirTree(soundFolder);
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

  // The offline copy is made after the first frame, so that on a first visit its download
  // does not compete with the game's own.
  function keepOffline() {
    if ("serviceWorker" in navigator && window.isSecureContext && params.get("offline") !== "0") {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("archery: no offline copy: " + e));
    }
  }
})();
