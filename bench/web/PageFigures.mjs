// The web page's figures, in headless Chromium at the phone's size (960x540 CSS pixels at twice
// the density), the page served from build/web/site:
//   1. start: from the navigation to the first frame shown, on a cold cache (a fresh profile
//      each run) and again after a reload (warm cache); the median of RUNS runs;
//   2. download: the bytes the page fetched by its first frame, and by the end of a full stage;
//   3. the full stage: six characters in Neon Drive, three of them unlocked with a rewarded ad,
//      as the window's figures have it; then over MEASURE_SECONDS the game's frame rate, its
//      longest frame, the CPU the browser's processes took, and their memory (proportional set
//      size, summed over the browser's processes, beside the same browser showing a blank page),
//      the WebAssembly heap and the pictures the canvas holds.
//
//   node bench/web/PageFigures.mjs       (RUNS=5 MEASURE_SECONDS=20 GLIMMO_WEB_SITE=...)
//
// It uses the browser test's driver (tests/web: npm ci there first).
import fs from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";

import {StartServer} from "../../scripts/web/serve.mjs";
import {LaunchChromium} from "../../tests/web/Chromium.mjs";
import {GamePage} from "../../tests/web/GamePage.mjs";

const Repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const Site = path.resolve(process.env.GLIMMO_WEB_SITE ?? path.join(Repo, "build/web/site"));
const Runs = Number(process.env.RUNS ?? 5);
const MeasureSeconds = Number(process.env.MEASURE_SECONDS ?? 20);
const Browser = {
    viewport: {width: 960, height: 540},
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
};
const Work = fs.mkdtempSync(path.join(process.env.TMPDIR ?? "/tmp", "glimmo-page-figures-"));
const SceneMs = 60_000;
const AdMs = 60_000;

function Median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const Mib = (bytes) => (bytes / (1 << 20)).toFixed(1);

// The browser's processes: the one started on the profile, and every process under it.
function BrowserProcesses(profile) {
    const parents = new Map();
    let root = null;
    for (const entry of fs.readdirSync("/proc")) {
        if (!/^\d+$/.test(entry))
            continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
            parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
            const command = fs.readFileSync(`/proc/${entry}/cmdline`, "utf8");
            if (command.includes(profile) && !command.includes("--type="))
                root = Number(entry);
        } catch {
            // gone meanwhile
        }
    }
    if (root === null)
        throw new Error(`no browser process runs on ${profile}`);
    const family = new Set([root]);
    for (let grown = true; grown;) {
        grown = false;
        for (const [pid, parent] of parents) {
            if (family.has(parent) && !family.has(pid)) {
                family.add(pid);
                grown = true;
            }
        }
    }
    return [...family];
}

function ProcessFigures(pids) {
    let pss = 0, cpuTicks = 0;
    const byType = {};
    for (const pid of pids) {
        try {
            const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
            const bytes = Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0) * 1024;
            pss += bytes;
            const command = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
            const type = /--type=([a-z-]+)/.exec(command)?.[1] ?? "browser";
            byType[type] = (byType[type] ?? 0) + bytes;
            const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
            const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
            cpuTicks += Number(fields[11]) + Number(fields[12]);
        } catch {
            // gone meanwhile
        }
    }
    return {pss, byType, cpuSeconds: cpuTicks / 100};
}

// What the page fetched so far, in bytes over the wire, by kind of file.
function Fetched(page) {
    return page.evaluate(() => {
        const kinds = {};
        let total = 0;
        for (const entry of performance.getEntriesByType("navigation")
                 .concat(performance.getEntriesByType("resource"))) {
            const name = new URL(entry.name).pathname;
            const kind = name.endsWith("/") ? "page" : name.slice(name.lastIndexOf(".") + 1);
            const bytes = entry.transferSize || entry.encodedBodySize || 0;
            kinds[kind] = (kinds[kind] ?? 0) + bytes;
            total += bytes;
        }
        return {total, kinds};
    });
}

async function OpenGame(url, folder) {
    const browser = await LaunchChromium(Browser);
    const game = new GamePage(browser.context.pages()[0] ?? (await browser.context.newPage()), folder);
    await game.Open(url);
    await game.WaitForFirstFrame(SceneMs);
    return {browser, game};
}

async function FirstFrameMs(game) {
    return game.Page.evaluate(() => window.GlimmoWeb.FirstFrameMs);
}

async function Start(url) {
    const cold = [], warm = [];
    let download = null;
    for (let run = 0; run < Runs; ++run) {
        const {browser, game} = await OpenGame(url, Work);
        cold.push(await FirstFrameMs(game));
        download ??= await Fetched(game.Page);
        await game.Open(url);
        await game.WaitForFirstFrame(SceneMs);
        warm.push(await FirstFrameMs(game));
        await browser.Close();
    }
    return {cold, warm, download};
}

async function BlankPage() {
    const browser = await LaunchChromium(Browser);
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    await page.goto("about:blank");
    await page.waitForTimeout(3000);
    const figures = ProcessFigures(BrowserProcesses(browser.Profile));
    await browser.Close();
    return figures;
}

// Waits out the rewarded ad a locked icon's tap starts, then drags it on.
async function Unlock(game, index) {
    await game.Click(`Canvas/Tray/Icon${index}`);
    await game.WaitFor(`the rewarded ad for Icon${index}`, AdMs, async (records) =>
        records.some((r) => r.kind === "focus" && r.value === false));
    await game.WaitUntilPressable(`Canvas/Tray/Icon${index}`, AdMs);
}

async function FullStage(url) {
    const {browser, game} = await OpenGame(url, Work);
    await game.WaitUntilPressable("Canvas/PlayButton", SceneMs);
    await game.Click("Canvas/PlayButton");
    await game.WaitForScene("ChapterSelection", SceneMs);
    await game.WaitUntilPressable("Canvas/Chapter2", SceneMs);
    await game.Click("Canvas/Chapter2");
    await game.WaitForScene("GameplayMode2", SceneMs);
    for (let index = 0; index < 6; ++index) {
        await game.WaitUntilPressable(`Canvas/Tray/Icon${index}`, SceneMs);
        if (index >= 3)
            await Unlock(game, index);
        await game.WaitUntilPressable(`Stage/Slot${index}`, SceneMs);
        await game.MouseDrag(`Canvas/Tray/Icon${index}`, `Stage/Slot${index}`);
        await game.WaitForPrefs("EquipCount", index + 1, SceneMs);
    }
    await game.Page.waitForTimeout(2000);
    await game.Shot("full-stage");

    const pids = BrowserProcesses(browser.Profile);
    const before = ProcessFigures(pids);
    const stats = await game.Page.evaluate(() => window.GlimmoWeb.Stats());
    const frames = await game.Page.evaluate((seconds) => new Promise((done) => {
        const stamps = [];
        const end = performance.now() + seconds * 1000;
        const step = (now) => {
            stamps.push(now);
            if (now < end)
                requestAnimationFrame(step);
            else
                done(stamps);
        };
        requestAnimationFrame(step);
    }), MeasureSeconds);
    const after = ProcessFigures(pids);
    const statsAfter = await game.Page.evaluate(() => window.GlimmoWeb.Stats());
    const wall = (frames.at(-1) - frames[0]) / 1000;
    const gaps = frames.slice(1).map((stamp, i) => stamp - frames[i]);
    const figures = {
        fps: (statsAfter.frame - stats.frame) / wall,
        longestFrameMs: Math.max(...gaps),
        framesOver33: gaps.filter((gap) => gap > 33.4).length,
        cpuPercent: (100 * (after.cpuSeconds - before.cpuSeconds)) / wall,
        pss: after.pss,
        pssByType: after.byType,
        heapBytes: statsAfter.heapBytes,
        pictures: statsAfter.pictures,
        pictureBytes: statsAfter.pictureBytes,
        download: await Fetched(game.Page),
        problems: game.Problems,
    };
    await browser.Close();
    return figures;
}

const served = await StartServer({root: Site});
const url = `http://127.0.0.1:${served.port}/`;
try {
    const start = await Start(url);
    console.log(`start to first frame, ${Runs} runs: cold cache median ${Median(start.cold).toFixed(0)} ms ` +
                `(${start.cold.map((ms) => ms.toFixed(0)).join(", ")}), after a reload ` +
                `${Median(start.warm).toFixed(0)} ms (${start.warm.map((ms) => ms.toFixed(0)).join(", ")})`);
    const kinds = (download) => Object.entries(download.kinds)
                                    .sort((a, b) => b[1] - a[1])
                                    .map(([kind, bytes]) => `${kind} ${Mib(bytes)}`)
                                    .join(", ");
    console.log(`downloaded by the first frame: ${Mib(start.download.total)} MiB (${kinds(start.download)})`);
    const blank = await BlankPage();
    const stage = await FullStage(url);
    console.log(`downloaded by the full stage: ${Mib(stage.download.total)} MiB (${kinds(stage.download)})`);
    console.log(`full stage over ${MeasureSeconds} s: ${stage.fps.toFixed(2)} fps, longest frame ` +
                `${stage.longestFrameMs.toFixed(1)} ms, ${stage.framesOver33} frames over 33 ms, CPU ` +
                `${stage.cpuPercent.toFixed(0)}% (all the browser's processes)`);
    const types = (figures) => Object.entries(figures)
                                   .sort((a, b) => b[1] - a[1])
                                   .map(([type, bytes]) => `${type} ${Mib(bytes)}`)
                                   .join(", ");
    console.log(`memory (PSS, all the browser's processes): game ${Mib(stage.pss)} MiB ` +
                `(${types(stage.pssByType)}), blank page ${Mib(blank.pss)} MiB (${types(blank.byType)}); ` +
                `WebAssembly heap ${Mib(stage.heapBytes)} MiB; ${stage.pictures} pictures, ` +
                `${Mib(stage.pictureBytes)} MiB as textures`);
    if (stage.problems.length > 0)
        console.log(`the page reported:\n  ${stage.problems.join("\n  ")}`);
    console.log(`screenshot: ${path.join(Work, "full-stage.png")}`);
} finally {
    await served.Close();
}
