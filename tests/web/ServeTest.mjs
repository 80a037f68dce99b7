// The web build's file server: what it serves, with which type, and what it refuses.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {after, before, test} from "node:test";
import zlib from "node:zlib";

import {AddressesToOpen, StartServer} from "../../scripts/web/serve.mjs";

let work;
let served;

// The raw request, so a path is sent exactly as written (fetch would resolve "..").
function Request(method, requestPath, headers = {}) {
    return new Promise((resolve, reject) => {
        const request = http.request(
            {host: "127.0.0.1", port: served.port, method, path: requestPath, headers},
            (response) => {
                const chunks = [];
                response.on("data", (chunk) => chunks.push(chunk));
                response.on("end", () => resolve({
                                       status: response.statusCode,
                                       headers: response.headers,
                                       body: Buffer.concat(chunks).toString(),
                                       bytes: Buffer.concat(chunks),
                                   }));
            });
        request.on("error", reject);
        request.end();
    });
}

before(async () => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), "glimmo-serve-"));
    const site = path.join(work, "site");
    fs.mkdirSync(path.join(site, "content", "audio"), {recursive: true});
    fs.mkdirSync(path.join(site, "empty"));
    fs.mkdirSync(path.join(site, "chapter"));
    fs.writeFileSync(path.join(site, "index.html"), "<canvas id=glimmo-canvas></canvas>");
    fs.writeFileSync(path.join(site, "chapter", "index.html"), "chapter");
    for (const name
             of ["glimmo.js", "glimmo.wasm", "glimmo.data", "content/app.json",
                 "content/audio/Beat.WAV", "content/Sheet.png", "content/Title.ttf", "notes.xyz"]) {
        fs.writeFileSync(path.join(site, name), name);
    }
    fs.writeFileSync(path.join(work, "secret.txt"), "outside the site");
    served = await StartServer({root: site});
});

after(async () => {
    await served?.Close();
    fs.rmSync(work, {recursive: true, force: true});
});

test("files are served whole with the type the browser needs", async () => {
    const cases = [
        ["/", "text/html; charset=utf-8", "<canvas id=glimmo-canvas></canvas>"],
        ["/index.html", "text/html; charset=utf-8", "<canvas id=glimmo-canvas></canvas>"],
        ["/glimmo.js", "text/javascript; charset=utf-8", "glimmo.js"],
        ["/glimmo.wasm", "application/wasm", "glimmo.wasm"],
        ["/glimmo.data", "application/octet-stream", "glimmo.data"],
        ["/content/app.json?v=2", "application/json", "content/app.json"],
        ["/content/audio/Beat.WAV", "audio/wav", "content/audio/Beat.WAV"],
        ["/content/Sheet.png", "image/png", "content/Sheet.png"],
        ["/content/Title.ttf", "font/ttf", "content/Title.ttf"],
        ["/content/%53heet.png", "image/png", "content/Sheet.png"],
        ["/notes.xyz", "application/octet-stream", "notes.xyz"],
        ["/chapter/", "text/html; charset=utf-8", "chapter"],
    ];
    for (const [requestPath, type, body] of cases) {
        const response = await Request("GET", requestPath);
        assert.equal(response.status, 200, requestPath);
        assert.equal(response.headers["content-type"], type, requestPath);
        assert.equal(
            response.headers["content-length"], String(Buffer.byteLength(body)), requestPath);
        assert.equal(response.body, body, requestPath);
    }
});

test("HEAD answers as GET would, without the body", async () => {
    const response = await Request("HEAD", "/glimmo.wasm");
    assert.equal(response.status, 200);
    assert.equal(response.headers["content-type"], "application/wasm");
    assert.equal(response.headers["content-length"], String("glimmo.wasm".length));
    assert.equal(response.body, "");
});

test("nothing outside the folder is reached, however the path is spelt", async () => {
    const cases = [
        "/../secret.txt",
        "/content/../../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E/secret.txt",
        "/content/%2e%2e/%2e%2e/secret.txt",
        "/..%2fsecret.txt",
        "/..%5csecret.txt",
        "/content%2f..%2f..%2fsecret.txt",
        "/%00index.html",
        "/%E0%A4%A",
        "secret.txt",
    ];
    for (const requestPath of cases) {
        const response = await Request("GET", requestPath);
        assert.equal(response.status, 400, requestPath);
        assert.doesNotMatch(response.body, /outside the site/, requestPath);
    }
});

test("a folder is never listed: its index page, a redirect to it, or not found", async () => {
    const redirect = await Request("GET", "/chapter?level=1");
    assert.equal(redirect.status, 301);
    assert.equal(redirect.headers.location, "/chapter/?level=1");
    for (const requestPath of ["/empty/", "/empty", "/content/", "/missing.wasm"]) {
        const response = await Request("GET", requestPath);
        if (response.status === 301) {
            assert.equal(
                (await Request("GET", response.headers.location)).status, 404, requestPath);
        } else {
            assert.equal(response.status, 404, requestPath);
        }
        assert.doesNotMatch(response.body, /Sheet|app\.json/, requestPath);
    }
});

test("only GET and HEAD are answered", async () => {
    for (const method of ["POST", "PUT", "DELETE", "OPTIONS"]) {
        const response = await Request(method, "/index.html");
        assert.equal(response.status, 405, method);
        assert.equal(response.headers.allow, "GET, HEAD", method);
    }
});

test("a missing folder is an error, not an empty site", async () => {
    await assert.rejects(
        StartServer({root: path.join(work, "no-such-site")}), /no folder to serve/);
});

test("the addresses to open: this machine's, and a phone's when the server is reachable", () => {
    assert.deepEqual(
        AddressesToOpen("127.0.0.1", 8080), {own: "http://127.0.0.1:8080/", others: []});
    assert.deepEqual(AddressesToOpen("::1", 8080), {own: "http://[::1]:8080/", others: []});
    assert.deepEqual(
        AddressesToOpen("192.168.1.20", 8080),
        {own: "http://192.168.1.20:8080/", others: ["http://192.168.1.20:8080/"]});
    const all = AddressesToOpen("0.0.0.0", 8080);
    assert.equal(all.own, "http://127.0.0.1:8080/");
    const external = Object.values(os.networkInterfaces())
                         .flat()
                         .filter((entry) => !entry.internal && entry.family === "IPv4")
                         .map((entry) => `http://${entry.address}:8080/`);
    assert.deepEqual(all.others, external);
});

test("code, packaged content and fonts go gzipped to a browser that takes it", async () => {
    const cases = [
        // path, asked with gzip, sent with gzip
        ["/glimmo.wasm", true, true],
        ["/glimmo.data", true, true],
        ["/content/Title.ttf", true, true],
        ["/content/Sheet.png", true, false],
        ["/content/audio/Beat.WAV", true, false],
        ["/glimmo.wasm", false, false],
    ];
    for (const [requestPath, asked, sent] of cases) {
        const response = await Request(
            "GET", requestPath, asked ? {"Accept-Encoding": "gzip, deflate, br"} : {});
        assert.equal(response.status, 200, requestPath);
        assert.equal(response.headers["content-encoding"], sent ? "gzip" : undefined, requestPath);
        assert.equal(
            Number(response.headers["content-length"]), response.bytes.length, requestPath);
        const body = sent ? zlib.gunzipSync(response.bytes).toString() : response.body;
        assert.equal(body, requestPath.slice(1), requestPath);
    }
});
