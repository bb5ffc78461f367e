// Runs inside the program before main (emcc --pre-js). The game keeps its
// saves in $XDG_DATA_HOME/drainfall, as an installed desktop game does; here
// that folder is an IDBFS mount, filled from the browser's IndexedDB before
// the game starts and copied back after every save (CommitSaves in the game).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = '/saves';
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('drainfall-saves');
  FS.syncfs(true, function (error) {
    if (error) drainfallNotice('Your saved games could not be read from this browser\'s storage: ' + error);
    removeRunDependency('drainfall-saves');
  });
});

function drainfallNotice(text) {
  if (typeof Module.showNotice === 'function') Module.showNotice(text);
  else console.error(text);
}

// One copy into IndexedDB at a time; a save made while one runs asks for
// another once it ends, so the last save always lands.
var drainfallCommit = { running: false, again: false };
Module.drainfallCommitSaves = function () {
  if (drainfallCommit.running) {
    drainfallCommit.again = true;
    return;
  }
  drainfallCommit.running = true;
  FS.syncfs(false, function (error) {
    drainfallCommit.running = false;
    if (error) {
      drainfallNotice('Your settings and scores could not be saved in this browser\'s storage: ' +
                      (error.message || error) + '. They stay in this page until it is closed.');
    } else {
      Module.savesCommitted = (Module.savesCommitted || 0) + 1;
    }
    if (drainfallCommit.again) {
      drainfallCommit.again = false;
      Module.drainfallCommitSaves();
    }
  });
};
