// The game's page as a test sees it: its trace, followed as it grows; objects found by path and
// pressed with real mouse and touch input; what went wrong on the console; screenshots.
import fs from "node:fs";
import path from "node:path";

const PollMs = 100;

// The centre of a rectangle as ObjectRect gives it (DOMRect-like: x, y, width, height; left and
// top are taken too).
export function CentreOf(rect) {
    const x = rect.x ?? rect.left;
    const y = rect.y ?? rect.top;
    if (![x, y, rect.width, rect.height].every(Number.isFinite))
        throw new Error(`ObjectRect gave ${JSON.stringify(rect)}, not {x, y, width, height}`);
    return {x: x + rect.width / 2, y: y + rect.height / 2};
}

// The dialogs and consent forms shown and not answered yet.
function OpenDialogs(records) {
    const open = [];
    for (const record of records.filter((r) => r.kind === "dialog")) {
        const shown = open.findIndex((d) => d.title === record.title);
        if (record.answer === undefined)
            open.push(record);
        else if (shown >= 0)
            open.splice(shown, 1);
    }
    return open;
}

export class GamePage {
    constructor(page, shotsFolder) {
        this.Page = page;
        this.Records = [];
        this.Problems = [];
        this.ConsoleLines = [];
        this._shotsFolder = shotsFolder;
        this._cdp = null;
        this._loads = 0;
        page.on("console", (message) => {
            const where = message.location()?.url ?? "";
            const line = `${message.type()}: ${message.text()}${where ? ` (${where})` : ""}`;
            this.ConsoleLines.push(line);
            if (message.type() === "error")
                this.Problems.push(`console ${line}`);
        });
        page.on("pageerror", (error) => this.Problems.push(`thrown: ${error.stack ?? error}`));
        page.on(
            "requestfailed",
            (request) => this.Problems.push(
                `request failed: ${request.url()}: ${request.failure()?.errorText}`));
        page.on("response", (response) => {
            if (response.status() >= 400)
                this.Problems.push(`HTTP ${response.status()} for ${response.url()}`);
        });
    }

    // Opens (or reopens) the page; the trace starts again with it.
    async Open(url) {
        this._SaveTrace();
        this.Records = [];
        this._loads++;
        if (this._loads === 1)
            await this.Page.goto(url);
        else
            await this.Page.reload();
    }

    async Poll() {
        const fresh = await this.Page.evaluate(
            (known) => window.GlimmoWeb?.Trace().slice(known) ?? [], this.Records.length);
        this.Records.push(...fresh);
        const errors = fresh.filter((r) => r.kind === "log" && r.level === "error");
        this.Problems.push(...errors.map((r) => `trace error at ${r.t} s: ${r.text}`));
        return this.Records;
    }

    // Polls until check(records) gives something other than undefined, null or false, and gives
    // it; past timeoutMs it fails with what it waited for and the trace's last records.
    async WaitFor(what, timeoutMs, check) {
        const deadline = Date.now() + timeoutMs;
        for (;;) {
            const result = await check(await this.Poll());
            if (result !== undefined && result !== null && result !== false)
                return result;
            if (Date.now() > deadline) {
                const last = this.Records.slice(-12).map((r) => JSON.stringify(r)).join("\n  ");
                throw new Error(`waited ${timeoutMs / 1000} s for ${what}; the trace ends:\n  ${
                    last || "(empty)"}`);
            }
            await new Promise((resolve) => setTimeout(resolve, PollMs));
        }
    }

    WaitForFirstFrame(timeoutMs) {
        return this.WaitFor(
            "the first frame", timeoutMs,
            () => this.Page.evaluate(() => window.GlimmoWeb?.FirstFrameMs));
    }

    WaitForScene(name, timeoutMs) {
        return this.WaitFor(
            `the scene ${name} loaded`, timeoutMs,
            (records) =>
                records.find((r) => r.kind === "scene" && r.name === name && r.phase === "loaded"));
    }

    WaitForPrefs(key, value, timeoutMs) {
        return this.WaitFor(
            `prefs ${key} = ${value}`, timeoutMs,
            (records) =>
                records.find((r) => r.kind === "prefs" && r.key === key && r.value === value));
    }

    // Waits until no full-screen ad holds the app's focus and path is shown where it was a poll
    // ago (so it has stopped moving in); a consent form or dialog left open fails at once, since
    // the game waits for its answer.
    async WaitUntilPressable(path, timeoutMs) {
        let last = null;
        return this.WaitFor(`${path} shown and no ad up`, timeoutMs, async (records) => {
            const dialogs = OpenDialogs(records);
            if (dialogs.length > 0)
                throw new Error(`a ${dialogs[0].style} is open: ${JSON.stringify(dialogs[0])}`);
            const focus = records.filter((r) => r.kind === "focus").at(-1);
            const rect = await this.ObjectRect(path);
            const steady = rect !== null && last !== null && JSON.stringify(rect) === last;
            last = rect === null ? null : JSON.stringify(rect);
            return focus?.value !== false && steady ? CentreOf(rect) : null;
        });
    }

    ObjectRect(path) {
        return this.Page.evaluate((p) => window.GlimmoWeb.ObjectRect(p), path);
    }

    async Centre(path) {
        const rect = await this.ObjectRect(path);
        if (rect === null)
            throw new Error(`no ${path} is shown`);
        return CentreOf(rect);
    }

    async Click(path) {
        const {x, y} = await this.Centre(path);
        await this.Page.mouse.click(x, y, {delay: 50});
    }

    // Mouse down, a move a frame or so apart, and up: what a hand does, over about half a second.
    async MouseDrag(fromPath, toPath) {
        const from = await this.Centre(fromPath);
        const to = await this.Centre(toPath);
        await this.Page.mouse.move(from.x, from.y);
        await this.Page.mouse.down();
        for (const point of Steps(from, to)) {
            await this.Page.mouse.move(point.x, point.y);
            await Pause(30);
        }
        await Pause(100);
        await this.Page.mouse.up();
    }

    // The same drag by one finger, through the DevTools protocol's touch input.
    async TouchDrag(fromPath, toPath) {
        this._cdp ??= await this.Page.context().newCDPSession(this.Page);
        const from = await this.Centre(fromPath);
        const to = await this.Centre(toPath);
        const touch = (type, points) => this._cdp.send("Input.dispatchTouchEvent", {
            type,
            touchPoints: points.map(({x, y}) => ({x, y, id: 1, radiusX: 4, radiusY: 4, force: 1})),
        });
        await touch("touchStart", [from]);
        await Pause(50);
        for (const point of Steps(from, to)) {
            await touch("touchMove", [point]);
            await Pause(30);
        }
        await Pause(100);
        await touch("touchEnd", []);
    }

    Audio() {
        return this.Page.evaluate(() => window.GlimmoWeb.Audio());
    }

    async Shot(name) {
        const file = path.join(this._shotsFolder, `${name}.png`);
        const png = await this.Page.screenshot({path: file, scale: "device"});
        return {file, png};
    }

    // Keeps the trace of each load, and the console, for a person to read after the test.
    Save() {
        this._SaveTrace();
        fs.writeFileSync(
            path.join(this._shotsFolder, "console.txt"),
            this.ConsoleLines.map((line) => `${line}\n`).join(""));
    }

    _SaveTrace() {
        if (this._loads === 0)
            return;
        const lines = this.Records.map((r) => `${JSON.stringify(r)}\n`).join("");
        fs.writeFileSync(path.join(this._shotsFolder, `trace-${this._loads}.jsonl`), lines);
    }
}

function* Steps(from, to, count = 12) {
    for (let i = 1; i <= count; i++) {
        yield {
            x: from.x + ((to.x - from.x) * i) / count,
            y: from.y + ((to.y - from.y) * i) / count
        };
    }
}

function Pause(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}
