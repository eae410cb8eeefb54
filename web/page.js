// The page around the game: where its files are kept, one copy per browser profile, the loading
// bar, and what a phone needs (full screen, landscape, sound and keyboard on a touch).
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  const profileDir = '/profile';
  const params = new URLSearchParams(location.search);
  const service = params.get('service') || location.origin;
  Module.canvas = document.getElementById('canvas');
  Module.arguments = ['--data-dir', profileDir + '/Cindertrack2', '--service', service];
  // The desktop game's options for checking what happens, as the page's query: ?trace=1&seed=7.
  for (const name of ['trace', 'autopilot', 'print-box'])
    if (params.get(name)) Module.arguments.push('--' + name);
  for (const name of ['seed', 'scene', 'frames'])
    if (params.get(name)) Module.arguments.push('--' + name, params.get(name));
  for (const setting of params.getAll('set')) Module.arguments.push('--set', setting);
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);

  const bar = document.querySelector('#loading > div');
  Module.setStatus = (text) => {
    const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
    if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    if (!text) document.getElementById('loading').style.display = 'none';
  };

  function say(text) {
    const message = document.getElementById('message');
    message.textContent = text;
    message.style.display = 'flex';
    document.getElementById('loading').style.display = 'none';
  }

  // Copies the files to the browser's lasting storage; one copy at a time, the latest wins.
  let copying = false, again = false;
  function keepFiles() {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, (error) => {
      copying = false;
      if (error) console.warn('cindertrack: cannot keep the storage box: ' + error);
      Module.cindertrackKept = (Module.cindertrackKept || 0) + 1;
      if (again) { again = false; keepFiles(); }
    });
  }
  Module.cindertrackSaved = () => setTimeout(keepFiles, 0);
  document.addEventListener('visibilitychange', () => { if (document.hidden && Module.calledRun) keepFiles(); });
  addEventListener('pagehide', () => { if (Module.calledRun) keepFiles(); });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    // One copy of the game per browser profile, as one per data folder on the desktop.
    if (navigator.locks) {
      addRunDependency('one-copy');
      navigator.locks.request('cindertrack-storage-box', { ifAvailable: true }, (lock) => {
        if (!lock) {
          say('Cindertrack 2 is already open in another tab or window of this browser; use that one, or close it first.');
          return undefined;
        }
        removeRunDependency('one-copy');
        return new Promise(() => {});  // held as long as the page lives
      });
    }
    FS.mkdir(profileDir);
    FS.mount(IDBFS, {}, profileDir);
    addRunDependency('storage-box');
    FS.syncfs(true, (error) => {
      if (error) console.warn('cindertrack: cannot read the kept storage box: ' + error);
      removeRunDependency('storage-box');
    });
  });
  Module.postRun = Module.postRun || [];
  Module.postRun.push(() => document.body.classList.add('playing'));
  // The tracks' ground pictures come as a second package, asked for by the game once the menu
  // shows or a race needs them (engine::laterFilesHere), so that the menu's files come first.
  Module.cindertrackLater = 'not asked';
  Module.cindertrackFetchLater = (whenLoaded) => {
    if (Module.cindertrackLater !== 'not asked') return;
    Module.cindertrackLater = 'waiting';
    Module.monitorRunDependencies = (left) => {
      if (left === 0 && Module.cindertrackLater === 'waiting') Module.cindertrackLater = 'here';
    };
    const later = document.createElement('script');
    later.src = 'cindertrack-later.js';
    later.onload = () => whenLoaded && whenLoaded();
    later.onerror = () => { Module.cindertrackLater = 'failed'; if (whenLoaded) whenLoaded(); };
    document.body.appendChild(later);
  };
  // A page opened straight at a scene (for checks) starts with every file there.
  if (params.get('scene')) {
    Module.preRun.push(() => {
      addRunDependency('later-files');
      // Once loaded, the package's script holds the start itself until its data is there.
      Module.cindertrackFetchLater(() => removeRunDependency('later-files'));
    });
  }

  // A first touch or click: sound may start, and a phone goes full screen and sideways.
  let firstTouch = true;
  function onFirstTouch() {
    if (!firstTouch) return;
    firstTouch = false;
    wakeSound();
    if (matchMedia('(pointer: coarse)').matches && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    }
  }
  for (const type of ['touchstart', 'mousedown', 'keydown'])
    addEventListener(type, onFirstTouch, { capture: true, passive: true });
  // Sound made before any touch starts suspended; browsers let a touch's own handler wake it.
  function wakeSound() {
    const contexts = (typeof AL !== 'undefined' && AL.contexts) || {};
    for (const id in contexts) {
      const audio = contexts[id] && contexts[id].audioCtx;
      if (audio && audio.state === 'suspended') audio.resume();
    }
  }
  for (const type of ['touchend', 'mouseup', 'keyup']) addEventListener(type, wakeSound, { capture: true, passive: true });

  // The name field asks for the phone's keyboard: typing goes to a hidden text box whose keys
  // reach the game as the desktop's do.
  const keyboard = document.getElementById('keyboard');
  Module.cindertrackKeyboard = (on) => {
    if (!matchMedia('(pointer: coarse)').matches) return;
    if (on) keyboard.focus(); else keyboard.blur();
  };
  // A phone's keyboard often sends no key codes (229, "composing"); its letters are then handed
  // to the game as the key presses that carry the desktop's typing.
  let composing = false;
  keyboard.addEventListener('keydown', (event) => { composing = event.keyCode === 229; });
  keyboard.addEventListener('input', (event) => {
    if (composing && event.data) {
      for (const letter of event.data) {
        dispatchEvent(new KeyboardEvent('keypress', { key: letter, charCode: letter.codePointAt(0), bubbles: true }));
      }
    }
    keyboard.value = '';
  });
})();
