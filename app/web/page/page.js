// Starts the game in the page: the fonts its texts are set in, the options the address asks for,
// its lines on the console, and a plain message if it cannot start.
(function() {
"use strict";
var status = document.getElementById("glimmo-status");
var fonts = ["Comfortaa-Bold", "DejaVuSans", "DejaVuSans-Bold"];

function say(text) {
    status.textContent = text;
    status.style.display = text ? "flex" : "none";
}

// ?device=NAME&seed=N&sandbox=NAME become the game's options; nothing else is passed on.
function optionsFromAddress() {
    var query = new URLSearchParams(window.location.search);
    var options = [];
    var device = query.get("device");
    if (device && /^[A-Za-z0-9_-]+$/.test(device))
        options.push("--device", device);
    var seed = query.get("seed");
    if (seed && /^[0-9]+$/.test(seed))
        options.push("--seed", seed);
    var sandbox = query.get("sandbox");
    if (sandbox && /^[A-Za-z0-9_-]+$/.test(sandbox)) {
        options.push("--sandbox", "/content/sandbox/" + sandbox + ".json");
    }
    return options;
}

// The game's lines arrive as "glimmo: LEVEL: text".
function toConsole(line) {
    if (/^glimmo: error:/.test(line))
        console.error(line);
    else if (/^glimmo: warning:/.test(line))
        console.warn(line);
    else
        console.log(line);
}

function loadFonts() {
    return Promise
        .all(fonts.map(function(name) {
            var face = new FontFace(name, "url(fonts/" + name + ".ttf)");
            document.fonts.add(face);
            return face.load().then(
                function() {
                    return name;
                },
                function() {
                    console.warn(
                        "glimmo: warning: the font " + name + " cannot be loaded; texts fall back");
                    return null;
                });
        }))
        .then(function(loaded) {
            return loaded.filter(function(name) {
                return name;
            });
        });
}

var fontsReady = loadFonts();

window.Module = {
    canvas: document.getElementById("glimmo-canvas"),
    arguments: optionsFromAddress(),
    glimmoFonts: [],
    print: toConsole,
    printErr: toConsole,
    preRun: [function() {
        Module.addRunDependency("glimmo-fonts");
        fontsReady.then(function(loaded) {
            Module.glimmoFonts = loaded;
            Module.removeRunDependency("glimmo-fonts");
        });
    }],
    onAbort: function(what) {
        say("The game stopped: " + what + ". Reload the page to start again.");
    },
};

window.addEventListener("error", function(event) {
    say("The game cannot run in this browser: " + event.message);
});
})();
