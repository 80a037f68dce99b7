// The web's HTTP transport in headless Chromium: a page of its own (built beside the game's, in
// build/web/checks) fetches what this test serves, and each transfer must end as the desktop's
// curl worker would end it.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {after, before, test} from "node:test";
import {fileURLToPath} from "node:url";

import {StartServer} from "../../scripts/web/serve.mjs";

import {LaunchChromium} from "./Chromium.mjs";

const Repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const Checks = path.join(Repo, "build/web/checks");
const Small = "x".repeat(300);
const Large = "y".repeat(5000);  // over the check's cap of 1000 bytes

let work;
let served;
let silent;
let browser;

before(async () => {
    assert.ok(
        fs.existsSync(path.join(Checks, "fetch-check.js")),
        `no fetch check at ${Checks}: build the web version first (scripts/web/build.sh)`);
    work = fs.mkdtempSync(path.join(os.tmpdir(), "glimmo-fetch-"));
    for (const name of ["fetch-check.js", "fetch-check.wasm"])
        fs.copyFileSync(path.join(Checks, name), path.join(work, name));
    fs.writeFileSync(
        path.join(work, "index.html"),
        "<!doctype html><link rel=icon href=data:,><script src=fetch-check.js></script>");
    fs.writeFileSync(path.join(work, "small.txt"), Small);
    fs.writeFileSync(path.join(work, "large.txt"), Large);
    fs.mkdirSync(path.join(work, "folder"));
    fs.writeFileSync(path.join(work, "folder", "index.html"), Small);
    served = await StartServer({root: work});
    // Takes the request and never answers it.
    silent = http.createServer(() => {});
    await new Promise((resolve) => silent.listen(0, "127.0.0.1", resolve));
    browser = await LaunchChromium({});
});

after(async () => {
    await browser?.Close();
    silent?.closeAllConnections?.();
    silent?.close();
    await served?.Close();
    fs.rmSync(work, {recursive: true, force: true});
});

test("each transfer ends as the desktop's would", async (t) => {
    const site = `http://127.0.0.1:${served.port}`;
    const addresses = {
        ok: `${site}/small.txt`,
        missing: `${site}/nothing-here.txt`,
        large: `${site}/large.txt`,
        redirect: `${site}/folder`,  // answered 301 to /folder/
        stall: `http://127.0.0.1:${silent.address().port}/`,
        refused: "http://127.0.0.1:1/",
        scheme: `file://${path.join(work, "small.txt")}`,
    };
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    const results = {};
    page.on("console", (message) => {
        const found = /^fetch-check (.*)$/.exec(message.text());
        if (found) {
            const result = JSON.parse(found[1]);
            results[result.name] = result;
        }
    });
    await page.goto(`${site}/?${new URLSearchParams(addresses)}`);
    const deadline = Date.now() + 20_000;
    while (Object.keys(results).length < Object.keys(addresses).length && Date.now() < deadline)
        await new Promise((resolve) => setTimeout(resolve, 100));

    const expected = {
        ok: {outcome: "Success", status: 200, bytes: Small.length},
        missing: {outcome: "ProtocolError", status: 404},
        large: {outcome: "DataProcessingError"},
        redirect: {outcome: "Success", status: 200, bytes: Small.length},
        stall: {outcome: "ConnectionError"},
        refused: {outcome: "ConnectionError"},
        scheme: {outcome: "ConnectionError"},
    };
    for (const [name, wanted] of Object.entries(expected)) {
        const result = results[name];
        assert.ok(result, `${name}: no result within 20 s`);
        t.diagnostic(`${name}: ${result.outcome} ${result.status} ${result.error}`);
        for (const [field, value] of Object.entries(wanted))
            assert.equal(result[field], value, `${name}: ${field} (${JSON.stringify(result)})`);
        if (wanted.outcome !== "Success")
            assert.ok(result.error.length > 0, `${name}: the failure says nothing`);
    }
    assert.match(results.stall.error, /stall|nothing|second/i, "a stall says it stalled");
});
