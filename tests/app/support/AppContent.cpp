/*
 * Builds a content folder for tests: a copy of the app's real content parts with a small Init
 * scene written by InitScene in place of the real scenes. Tests may add or change files in it
 * without touching the source folder.
 */
#include "tests/app/support/AppContent.h"

#include <string>

namespace AppTests {

namespace {

// The optional pieces carry their own commas, probe and watcher at the end and bindings at the
// start, so the JSON stays valid with or without them. A piece that loses its comma breaks the
// scene in one of the two forms.
std::string InitScene(bool withProbes) {
    const std::string probe = R"({"type": "AppTests.Probe"},)";
    const std::string watcher = R"({"type": "AppTests.Probe", "watchPointer": true},)";
    const std::string bindings =
        R"(, "onClick": [{"target": "Canvas/Button", "method": "Clicked"}])";
    // Tests rely on these numbers: the box's collider centre is (2, 1) + (0, 1) = (2, 2), and the
    // button and pad positions give the pixels they expect.
    return R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Engine.Camera", "orthographicSize": 5}]},
  {"name": "Box", "position": [2, 1, 0],
   "components": [)" +
           (withProbes ? watcher : "") +
           R"({"type": "Engine.BoxCollider2D", "size": [2, 2], "offset": [0, 1]}]},
  {"name": "Canvas",
   "components": [{"type": "Engine.RectTransform"},
                  {"type": "Engine.Canvas", "renderMode": "ScreenSpaceOverlay"}],
   "children": [
     {"name": "Button",
      "components": [{"type": "Engine.RectTransform", "sizeDelta": [200, 100],
                      "anchoredPosition": [300, -200]},
                     {"type": "Engine.Image", "raycastTarget": true},)" +
           (withProbes ? probe : "") + R"(
                     {"type": "Engine.Button", "targetGraphic": "Canvas/Button")" +
           (withProbes ? bindings : "") + R"(}]},
     {"name": "Pad",
      "components": [{"type": "Engine.RectTransform", "sizeDelta": [400, 300],
                      "anchoredPosition": [-300, 200]},)" +
           (withProbes ? probe : "") + R"(
                     {"type": "Engine.Image", "raycastTarget": true}]}
   ]}
]})";
}

}  // namespace

AppContent::AppContent(bool withProbes) {
    const std::filesystem::path source = GLIMMO_SOURCE_CONTENT_DIR;
    for (const char* part : {"app.json", "assets", "devices", "sandbox", "templates", "text"}) {
        // The recursive option takes folders with all they hold and copies app.json as a plain
        // file. A part missing from the source throws, so the test fails here and not later.
        std::filesystem::copy(source / part, _folder.Path / part,
                              std::filesystem::copy_options::recursive);
    }
    _folder.Write("scenes/Init.scene.json", InitScene(withProbes));
}

}  // namespace AppTests
