// The data folder kept in the browser's storage (IndexedDB): read back before the game starts,
// and written back a moment after each change and whenever the page is hidden, so prefs,
// consent and notifications survive a reload.
(function() {
var folder = "/data";
var saving = false;
var again = false;
var timer = 0;

function save() {
    if (saving) {
        again = true;
        return;
    }
    saving = true;
    FS.syncfs(false, function(error) {
        saving = false;
        if (error) {
            console.error("glimmo: error: the data folder cannot be kept in the browser: " + error);
        }
        if (again) {
            again = false;
            save();
        }
    });
}

function saveSoon(path) {
    if (path !== folder && String(path).indexOf(folder + "/") !== 0)
        return;
    if (!timer) {
        timer = setTimeout(function() {
            timer = 0;
            save();
        }, 100);
    }
}

// Calls FS's own `name`, then saves soon if it changed something in the folder.
function watch(name, changed) {
    var original = FS[name];
    FS[name] = function() {
        var result = original.apply(FS, arguments);
        changed.apply(null, arguments).forEach(saveSoon);
        return result;
    };
}

function mount() {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency("glimmo-data");
    FS.syncfs(true, function(error) {
        if (error) {
            console.warn(
                "glimmo: warning: the data folder cannot be read from the browser (" + error +
                "): the game starts afresh");
        }
        removeRunDependency("glimmo-data");
    });
    // Every way the game changes a file ends in one of these.
    watch("close", function(stream) {
        return stream && (stream.flags & 3) !== 0 ? [stream.path] : [];
    });
    watch("rename", function(from, to) {
        return [from, to];
    });
    watch("unlink", function(path) {
        return [path];
    });
    watch("rmdir", function(path) {
        return [path];
    });
    watch("mkdir", function(path) {
        return [path];
    });
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden")
            save();
    });
    window.addEventListener("pagehide", save);
}

var preRun = Module["preRun"] || [];
Module["preRun"] = (typeof preRun === "function" ? [preRun] : preRun).concat([mount]);
})();
