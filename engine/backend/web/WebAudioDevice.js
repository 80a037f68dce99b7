// The page's side of WebAudioDevice: an audio context whose script processor asks the mixer for
// each buffer. Browsers keep a context suspended until the page is touched or clicked, so the
// first pointer or key press starts it.
// The makeDynCall calls in triple braces are emscripten's macros, expanded as the page is built;
// the formatter leaves them be.
mergeInto(LibraryManager.library, {
    $GlimmoAudio: {
        context: null,
        node: null,
        attached: false,
        starters: ["pointerdown", "pointerup", "touchstart", "touchend", "mousedown", "keydown"],
        resume: function() {
            var context = GlimmoAudio.context;
            if (!context || context.state !== "suspended")
                return;
            context.resume().catch(function() {});
        },
    },

    // Opens the context at the device's own rate and returns that rate, or 0 when the page has no
    // Web Audio. `fill(user, frames)` is asked for each buffer into `buffer` (interleaved stereo
    // floats, `frames` of them) once the device is attached.
    glimmo_web_audio_open__deps: ["$GlimmoAudio"],
    glimmo_web_audio_open: function(bufferFrames, buffer, fill, user) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context)
            return 0;
        var context;
        try {
            context = new Context({latencyHint: "interactive"});
        } catch (error) {
            return 0;
        }
        var node = context.createScriptProcessor(bufferFrames, 0, 2);
        node.onaudioprocess = function(event) {
            var output = event.outputBuffer;
            var left = output.getChannelData(0), right = output.getChannelData(1);
            var frames = output.length;
            if (!GlimmoAudio.attached || frames > bufferFrames) {
                left.fill(0);
                right.fill(0);
                return;
            }
            // clang-format off
            {{{ makeDynCall("vii", "fill") }}}(user, frames);
            // clang-format on
            var samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + 2 * frames);
            for (var i = 0; i < frames; ++i) {
                left[i] = samples[2 * i];
                right[i] = samples[2 * i + 1];
            }
        };
        node.connect(context.destination);
        GlimmoAudio.context = context;
        GlimmoAudio.node = node;
        GlimmoAudio.starters.forEach(function(type) {
            window.addEventListener(type, GlimmoAudio.resume, true);
        });
        return context.sampleRate;
    },

    // 0 suspended, 1 running, 2 closed or never opened.
    glimmo_web_audio_state__deps: ["$GlimmoAudio"],
    glimmo_web_audio_state: function() {
        var context = GlimmoAudio.context;
        if (!context)
            return 2;
        return context.state === "running" ? 1 : context.state === "suspended" ? 0 : 2;
    },

    // From now on the processor pulls the mixer (false: it plays silence).
    glimmo_web_audio_attach__deps: ["$GlimmoAudio"],
    glimmo_web_audio_attach: function(attached) {
        GlimmoAudio.attached = !!attached;
    },

    glimmo_web_audio_close__deps: ["$GlimmoAudio"],
    glimmo_web_audio_close: function() {
        GlimmoAudio.attached = false;
        GlimmoAudio.starters.forEach(function(type) {
            window.removeEventListener(type, GlimmoAudio.resume, true);
        });
        if (GlimmoAudio.node)
            GlimmoAudio.node.disconnect();
        if (GlimmoAudio.context)
            GlimmoAudio.context.close().catch(function() {});
        GlimmoAudio.context = null;
        GlimmoAudio.node = null;
    },
});
