// The page's side of WebCanvas: pictures decoded by the browser straight into the canvas's GL
// textures, and lines of text set in the page's fonts.
// The makeDynCall calls in triple braces are emscripten's macros, expanded as the page is built;
// the formatter leaves them be.
mergeInto(LibraryManager.library, {
    $GlimmoCanvas: {
        // One 2D context for measuring, another whose canvas each line is drawn on before upload.
        measure: null,
        lines: null,
        context: function(which) {
            if (!GlimmoCanvas[which]) {
                GlimmoCanvas[which] = document.createElement("canvas").getContext("2d");
            }
            return GlimmoCanvas[which];
        },
        // A bitmap's pixels (R, G, B, A, rows top first) into the heap for `hand` to take.
        hand: function(bitmap, texture, hand) {
            var canvas = document.createElement("canvas");
            canvas.width = bitmap.width;
            canvas.height = bitmap.height;
            var context = canvas.getContext("2d", {willReadFrequently: true});
            context.drawImage(bitmap, 0, 0);
            var pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
            var heap = _malloc(pixels.length);
            HEAPU8.set(pixels, heap);
            // clang-format off
        {{{ makeDynCall("viiii", "hand") }}}(texture, heap, bitmap.width, bitmap.height);
            // clang-format on
            _free(heap);
        },
        cssFont: function(font, size) {
            return size + "px \"" + font + "\"";
        },
    },

    // Starts reading a picture into `texture`, `scale` times its size (at most 1: pictures are
    // kept at the size they are drawn); `done(texture, width, height, error)` follows on the
    // main thread with the file's own size, width 0 and an error text when it failed, unless the
    // texture was let go meanwhile. A picture held at `handFrom` pixels or more (0: none) is
    // held at sides of whole fours and handed as pixels to `hand(texture, rgba, width, height)`,
    // which uploads it itself (compressed); others go to the texture as they are.
    glimmo_web_load_picture__deps: ["$GL", "$GlimmoCanvas", "malloc", "free"],
    glimmo_web_load_picture: function(url, texture, scale, handFrom, done, hand) {
        var address = UTF8ToString(url);
        var report = function(width, height, error) {
            if (!GL.textures[texture])
                return;
            var text = error ? allocateUTF8(error) : 0;
            // clang-format off
            {{{ makeDynCall("viiii", "done") }}}(texture, width, height, text);
            // clang-format on
            if (text)
                _free(text);
        };
        var width = 0, height = 0, handed = false;
        fetch(address)
            .then(function(response) {
                if (!response.ok)
                    throw new Error("the server answered " + response.status);
                return response.blob();
            })
            .then(function(blob) {
                return createImageBitmap(
                    blob, {premultiplyAlpha: "none", colorSpaceConversion: "none"});
            })
            .then(function(bitmap) {
                width = bitmap.width;
                height = bitmap.height;
                var heldWidth = Math.max(1, Math.round(width * Math.min(scale, 1)));
                var heldHeight = Math.max(1, Math.round(height * Math.min(scale, 1)));
                handed = handFrom > 0 && heldWidth * heldHeight >= handFrom;
                if (handed) {
                    heldWidth = Math.ceil(heldWidth / 4) * 4;
                    heldHeight = Math.ceil(heldHeight / 4) * 4;
                }
                if (heldWidth === width && heldHeight === height)
                    return bitmap;
                var resized = createImageBitmap(bitmap, {
                    premultiplyAlpha: "none",
                    resizeWidth: heldWidth,
                    resizeHeight: heldHeight,
                    resizeQuality: "high",
                });
                return resized.then(function(small) {
                    bitmap.close();
                    return small;
                });
            })
            .then(function(bitmap) {
                if (!GL.textures[texture]) {
                    bitmap.close();
                    return;  // let go while it was read
                }
                if (handed) {
                    GlimmoCanvas.hand(bitmap, texture, hand);
                } else {
                    var gl = GLctx;
                    gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
                    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
                    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
                }
                bitmap.close();
                report(width, height, null);
            })
            .catch(function(error) {
                report(0, 0, String(error && error.message ? error.message : error));
            });
    },

    // Whether the page has loaded a face of this name (its @font-face list).
    glimmo_web_has_font: function(font) {
        var fonts = Module["glimmoFonts"] || [];
        return fonts.indexOf(UTF8ToString(font)) >= 0 ? 1 : 0;
    },

    // The width of a text in pixels at this size, or -1 while the page has no such font.
    glimmo_web_measure_text__deps: ["$GlimmoCanvas"],
    glimmo_web_measure_text: function(font, size, text) {
        var context = GlimmoCanvas.context("measure");
        var family = UTF8ToString(font);
        var css = GlimmoCanvas.cssFont(family, size);
        if (!document.fonts.check(css))
            return -1;
        context.font = css;
        return context.measureText(UTF8ToString(text)).width;
    },

    // The distance from one line to the next for this font and size.
    glimmo_web_line_height__deps: ["$GlimmoCanvas"],
    glimmo_web_line_height: function(font, size) {
        var context = GlimmoCanvas.context("measure");
        context.font = GlimmoCanvas.cssFont(UTF8ToString(font), size);
        var metrics = context.measureText("Hg");
        var height = metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent;
        return isFinite(height) && height > 0 ? height : size * 1.2;
    },

    // Draws one line in white into `texture`, as wide and high as it sets; returns its width and
    // height through the two pointers.
    glimmo_web_render_line__deps: ["$GL", "$GlimmoCanvas"],
    glimmo_web_render_line: function(font, size, text, texture, widthOut, heightOut) {
        var context = GlimmoCanvas.context("lines");
        var canvas = context.canvas;
        var css = GlimmoCanvas.cssFont(UTF8ToString(font), size);
        var line = UTF8ToString(text);
        context.font = css;
        var metrics = context.measureText(line);
        var ascent = metrics.fontBoundingBoxAscent || size * 0.95;
        var descent = metrics.fontBoundingBoxDescent || size * 0.25;
        var width = Math.max(1, Math.ceil(metrics.width) + 2);
        var height = Math.max(1, Math.ceil(ascent + descent));
        canvas.width = width;
        canvas.height = height;
        context.font = css;
        context.textBaseline = "alphabetic";
        context.fillStyle = "#ffffff";
        context.clearRect(0, 0, width, height);
        context.fillText(line, 1, Math.round(ascent));
        var gl = GLctx;
        gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, canvas);
        HEAP32[widthOut >> 2] = width;
        HEAP32[heightOut >> 2] = height;
    },

    // The canvas's size on the page in CSS pixels, and the screen's pixels per CSS pixel.
    glimmo_web_canvas_layout: function(selector, widthOut, heightOut, ratioOut) {
        var canvas = document.querySelector(UTF8ToString(selector));
        var box = canvas ? canvas.getBoundingClientRect() : {width: 0, height: 0};
        HEAPF64[widthOut >> 3] = box.width;
        HEAPF64[heightOut >> 3] = box.height;
        HEAPF64[ratioOut >> 3] = window.devicePixelRatio || 1;
    },
});
