// The page's side of PageHooks: `window.GlimmoWeb`, for a browser test or a person at the
// console.
// The makeDynCall calls in triple braces are emscripten's macros, expanded as the page is built;
// the formatter leaves them be.
mergeInto(LibraryManager.library, {
    $GlimmoPage: {
        records: [],
        most: 20000,
    },

    glimmo_web_page_start__deps: ["$GlimmoPage", "$GlimmoAudio", "malloc", "free"],
    glimmo_web_page_start: function(user, rect, audio, stats) {
        var canvas = function() {
            return document.getElementById("glimmo-canvas");
        };
        window.GlimmoWeb = {
            FirstFrameMs: undefined,
            Trace: function() {
                return GlimmoPage.records.slice();
            },
            ObjectRect: function(path) {
                var element = canvas();
                if (!element)
                    return null;
                var out = _malloc(32);
                var text = allocateUTF8(String(path));
                // clang-format off
                {{{ makeDynCall("viii", "rect") }}}(user, text, out);
                // clang-format on
                var values = HEAPF64.subarray(out >> 3, (out >> 3) + 4).slice();
                _free(text);
                _free(out);
                if (values[2] < 0)
                    return null;
                var box = element.getBoundingClientRect();
                return {
                    x: box.left + values[0],
                    y: box.top + values[1],
                    width: values[2],
                    height: values[3]
                };
            },
            // The frames run, the pictures held and their bytes, and the WebAssembly heap.
            Stats: function() {
                var out = _malloc(24);
                // clang-format off
                {{{ makeDynCall("vii", "stats") }}}(user, out);
                // clang-format on
                var values = HEAPF64.subarray(out >> 3, (out >> 3) + 3).slice();
                _free(out);
                return {
                    frame: values[0],
                    pictures: values[1],
                    pictureBytes: values[2],
                    heapBytes: HEAP8.length
                };
            },
            Audio: function() {
                var out = _malloc(16);
                // clang-format off
                {{{ makeDynCall("viii", "audio") }}}(user, out, out + 8);
                // clang-format on
                var frames = HEAPF64[out >> 3], rate = HEAPF64[(out >> 3) + 1];
                _free(out);
                var context = GlimmoAudio.context;
                return {
                    state: context ? context.state : "closed",
                    frames: frames,
                    rate: context ? context.sampleRate : rate
                };
            },
        };
    },

    glimmo_web_page_stop: function() {
        delete window.GlimmoWeb;
    },

    glimmo_web_page_trace__deps: ["$GlimmoPage"],
    glimmo_web_page_trace: function(json) {
        var records = GlimmoPage.records;
        records.push(JSON.parse(UTF8ToString(json)));
        // A long session keeps its most recent records, not all of them.
        if (records.length > GlimmoPage.most)
            records.splice(0, records.length - GlimmoPage.most);
    },

    glimmo_web_page_first_frame: function() {
        if (window.GlimmoWeb)
            window.GlimmoWeb.FirstFrameMs = performance.now();
        var status = document.getElementById("glimmo-status");
        if (status)
            status.style.display = "none";
    },
});
