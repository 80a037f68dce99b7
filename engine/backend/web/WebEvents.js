// The page's side of WebEvents: pointer events of the canvas (mouse, pen and every finger
// alike), the keys a player expects, and the page being hidden or shown.
// The makeDynCall calls in triple braces are emscripten's macros, expanded as the page is built;
// the formatter leaves them be.
mergeInto(LibraryManager.library, {
    $GlimmoEvents: {
        listeners: [],
        listen: function(target, type, handler, options) {
            target.addEventListener(type, handler, options);
            GlimmoEvents.listeners.push([target, type, handler, options]);
        },
    },

    // `pointer(user, phase, id, x, y, mouse)`: phase 0 down, 1 move, 2 up (3 cancelled), x and y
    // in CSS pixels from the canvas's top-left corner. `key(user, action)`: 0 back, 1 the test
    // panel. `shown(user, visible)`: the page was hidden or shown again; `blur(user)`: the page
    // lost the focus.
    glimmo_web_events_start__deps: ["$GlimmoEvents"],
    glimmo_web_events_start: function(selector, user, pointer, key, shown, blur) {
        var canvas = document.querySelector(UTF8ToString(selector));
        if (!canvas)
            return 0;
        var send = function(phase, event) {
            var box = canvas.getBoundingClientRect();
            // clang-format off
            {{{ makeDynCall("viiiddi", "pointer") }}}(user, phase, event.pointerId, event.clientX - box.left, event.clientY - box.top,
             event.pointerType === "mouse" ? 1 : 0);
            // clang-format on
        };
        var held = {};
        GlimmoEvents.listen(canvas, "pointerdown", function(event) {
            if (event.pointerType === "mouse" && event.button !== 0)
                return;
            held[event.pointerId] = true;
            try {
                canvas.setPointerCapture(event.pointerId);
            } catch (error) {
            }
            send(0, event);
            event.preventDefault();
        });
        GlimmoEvents.listen(canvas, "pointermove", function(event) {
            if (!held[event.pointerId])
                return;
            // Each move the browser coalesced into this one, so a fast drag keeps its path.
            var moves = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
            if (moves.length === 0)
                moves = [event];
            moves.forEach(function(move) {
                send(1, move);
            });
            event.preventDefault();
        });
        var release = function(phase) {
            return function(event) {
                if (!held[event.pointerId])
                    return;
                delete held[event.pointerId];
                send(phase, event);
                event.preventDefault();
            };
        };
        GlimmoEvents.listen(canvas, "pointerup", release(2));
        GlimmoEvents.listen(canvas, "pointercancel", release(3));
        GlimmoEvents.listen(canvas, "contextmenu", function(event) {
            event.preventDefault();
        });
        GlimmoEvents.listen(window, "keydown", function(event) {
            var action = -1;
            if (event.key === "Escape" || event.key === "GoBack" || event.key === "BrowserBack") {
                action = 0;
            } else if (event.key === "F2") {
                action = 1;
            } else if (event.key === "Enter" && event.altKey) {
                if (document.fullscreenElement) {
                    document.exitFullscreen().catch(function() {});
                } else if (document.documentElement.requestFullscreen) {
                    document.documentElement.requestFullscreen().catch(function() {});
                }
                event.preventDefault();
                return;
            }
            if (action < 0)
                return;
            // clang-format off
            {{{ makeDynCall("vii", "key") }}}(user, action);
            // clang-format on
            event.preventDefault();
        });
        GlimmoEvents.listen(document, "visibilitychange", function() {
            // clang-format off
            {{{ makeDynCall("vii", "shown") }}}(user, document.visibilityState === "visible" ? 1 : 0);
            // clang-format on
        });
        GlimmoEvents.listen(window, "blur", function() {
            held = {};
            // clang-format off
            {{{ makeDynCall("vi", "blur") }}}(user);
            // clang-format on
        });
        return 1;
    },

    glimmo_web_events_stop__deps: ["$GlimmoEvents"],
    glimmo_web_events_stop: function() {
        GlimmoEvents.listeners.forEach(function(entry) {
            entry[0].removeEventListener(entry[1], entry[2], entry[3]);
        });
        GlimmoEvents.listeners = [];
    },
});
