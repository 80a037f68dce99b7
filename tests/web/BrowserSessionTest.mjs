// The web build played in headless Chromium at a phone's size, as a player would: the first
// frame, the start screen, Play, the first chapter, a character dragged on with the mouse and
// one with a finger, the sound running, and a reload counted as a second launch. Each step
// leaves a screenshot in build/web/test-shots/ (GLIMMO_WEB_SITE serves another folder).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, test} from "node:test";
import {fileURLToPath} from "node:url";

import {StartServer} from "../../scripts/web/serve.mjs";

import {LaunchChromium} from "./Chromium.mjs";
import {GamePage} from "./GamePage.mjs";
import {DecodePng, DistinctColours} from "./PngPixels.mjs";

const Repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const Site = path.resolve(process.env.GLIMMO_WEB_SITE ?? path.join(Repo, "build/web/site"));
const Shots = path.join(Repo, "build/web/test-shots");
const Device = JSON.parse(fs.readFileSync(path.join(Repo, "content/devices/phone.json"), "utf8"));
// The phone's 1920x1080 screen as 960x540 CSS pixels at twice the density.
const Scale = 2;
const Viewport = {
    width: Device.screenWidth / Scale,
    height: Device.screenHeight / Scale
};

// The game runs in real time: the start screen comes 11 s in and its app-open ad goes 3 s
// later; each screen change waits out an interstitial of about 5 s.
const FirstFrameMs = 60_000;
const SceneMs = 45_000;
const ReactionMs = 10_000;
// A frame with fewer colours than this is blank or a plain fill, not the game's art.
const MinColours = 32;

let served;
let browser;
let game;
let stopped = false;

before(async () => {
    assert.ok(
        fs.existsSync(path.join(Site, "index.html")),
        `no web build at ${Site}: build it first (scripts/web/build.sh)`);
    fs.rmSync(Shots, {recursive: true, force: true});
    fs.mkdirSync(Shots, {recursive: true});
    console.log(`screenshots, traces and the console go to ${Shots}`);
    served = await StartServer({root: Site});
    browser = await LaunchChromium({
        viewport: Viewport,
        deviceScaleFactor: Scale,
        isMobile: true,
        hasTouch: true,
    });
    game = new GamePage(browser.context.pages()[0] ?? (await browser.context.newPage()), Shots);
});

after(async () => {
    if (game) {
        if (stopped)
            await game.Shot("failed").catch(() => {});
        game.Save();
    }
    await browser?.Close();
    await served?.Close();
});

// Steps share one session: once one fails, the later ones are skipped rather than failing on
// what it left behind.
function Step(name, body) {
    test(name, {timeout: 120_000}, async (t) => {
        if (stopped) {
            t.skip("an earlier step failed");
            return;
        }
        try {
            await body(t);
        } catch (error) {
            stopped = true;
            throw error;
        }
    });
}

async function ExpectDrawnFrame(shotName) {
    let colours = 0;
    await game.WaitFor(`a drawn frame (${MinColours} colours or more)`, ReactionMs, async () => {
        colours = DistinctColours(DecodePng((await game.Shot(shotName)).png));
        return colours >= MinColours;
    });
    return colours;
}

Step("the first frame fills the window at the phone's size", async (t) => {
    await game.Open(`http://127.0.0.1:${served.port}/`);
    const shownAt = await game.WaitForFirstFrame(FirstFrameMs);
    t.diagnostic(`first frame ${Math.round(shownAt)} ms after the page started`);
    const canvas = await game.Page.evaluate(() => {
        const element = document.getElementById("glimmo-canvas");
        const box = element?.getBoundingClientRect();
        return element && {width: element.width, height: element.height, box: box.toJSON()};
    });
    assert.ok(canvas, "no <canvas id=\"glimmo-canvas\">");
    assert.deepEqual(
        {width: canvas.width, height: canvas.height},
        {width: Device.screenWidth, height: Device.screenHeight}, "backing store");
    assert.deepEqual(
        [canvas.box.x, canvas.box.y, canvas.box.width, canvas.box.height],
        [0, 0, Viewport.width, Viewport.height], "the canvas fills the window");
    t.diagnostic(`${await ExpectDrawnFrame("01-first-frame")} colours`);
});

Step("the start screen comes once its app-open ad has gone", async () => {
    await game.WaitForScene("MainStartScreen", SceneMs);
    const session = game.Records.find((r) => r.kind === "prefs" && r.key === "Session");
    assert.equal(session?.value, 1, "a fresh profile is a first launch");
    await game.WaitUntilPressable("Canvas/PlayButton", SceneMs);
    await game.Shot("02-start-screen");
});

Step("a mouse click on Play starts the sound and opens chapter selection", async () => {
    // A page the driver opened counts as one the user has used (navigator.userActivation), and
    // then the browser lets sound start at once; otherwise it waits for the first gesture.
    const activated = await game.Page.evaluate(() => navigator.userActivation?.hasBeenActive);
    if (!activated)
        assert.equal((await game.Audio()).state, "suspended", "sound before any click or touch");
    await game.Click("Canvas/PlayButton");
    await game.WaitFor(
        "the sound running after the click", ReactionMs,
        async () => (await game.Audio()).state === "running");
    await game.WaitForScene("ChapterSelection", SceneMs);
    await game.WaitUntilPressable("Canvas/Chapter1", SceneMs);
    await game.Shot("03-chapter-selection");
});

Step("chapter 1 opens with its tray and stage", async () => {
    await game.Click("Canvas/Chapter1");
    await game.WaitForScene("GameplayMode1", SceneMs);
    await game.WaitUntilPressable("Canvas/Tray/Icon0", SceneMs);
    await game.WaitUntilPressable("Stage/Slot0", ReactionMs);
    await game.Shot("04-chapter-1");
});

Step("a character dragged onto a slot with the mouse is equipped", async () => {
    await game.MouseDrag("Canvas/Tray/Icon0", "Stage/Slot0");
    await game.WaitForPrefs("EquipCount", 1, ReactionMs);
    await game.Shot("05-mouse-drag");
});

Step("a character dragged onto a slot by touch is equipped", async () => {
    await game.WaitUntilPressable("Canvas/Tray/Icon1", ReactionMs);
    await game.WaitUntilPressable("Stage/Slot1", ReactionMs);
    await game.TouchDrag("Canvas/Tray/Icon1", "Stage/Slot1");
    await game.WaitForPrefs("EquipCount", 2, ReactionMs);
    await game.Shot("06-touch-drag");
});

Step("the mixer plays in real time", async (t) => {
    const before = await game.Audio();
    const startedAt = Date.now();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const now = await game.Audio();
    const seconds = (Date.now() - startedAt) / 1000;
    t.diagnostic(`${now.frames - before.frames} frames in ${seconds} s at ${now.rate} Hz`);
    assert.equal(now.state, "running");
    assert.ok(now.rate > 0, `sample rate ${now.rate}`);
    assert.ok(
        now.frames - before.frames >= 0.5 * now.rate * seconds,
        `only ${now.frames - before.frames} frames in ${seconds} s at ${now.rate} Hz`);
});

Step("a reload is the next launch", async () => {
    const first = game.Records.find((r) => r.kind === "prefs" && r.key === "Session").value;
    await game.Open();
    await game.WaitForFirstFrame(FirstFrameMs);
    await game.WaitForPrefs("Session", first + 1, SceneMs);
    await ExpectDrawnFrame("07-reloaded");
});

// The game's own rule, not a fault: a screen without an interstitial countdown (the start
// screen, chapter selection) logs the scene singleton's error each time an ad request looks for
// the countdown to restart it.
const CountdownLookup = [
    /No instance of singleton found in the scene\./,
    /\(the GlimmoEncore\.WatchAdController asked for in the scene "(MainStartScreen|ChapterSelection)"\)/,
];

test("the page logged no error and threw nothing", async () => {
    if (game)
        await game.Poll().catch(() => {});
    const problems = (game?.Problems ?? ["the page was never opened"])
                         .filter((line) => !CountdownLookup.some((rule) => rule.test(line)));
    assert.deepEqual(problems, []);
});
