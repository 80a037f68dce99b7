#!/usr/bin/env node
// Serves the web build's folder over HTTP, with nothing but Node itself:
//   node scripts/web/serve.mjs [--root DIR] [--listen ADDRESS] [--port N]
// DIR defaults to build/web/site, ADDRESS to 127.0.0.1 (0.0.0.0 lets a phone on the same network
// in), N to a free port. Only GET and HEAD, only files inside DIR, never a folder's listing.
// A test imports StartServer instead and reads the port it returns.
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";
import zlib from "node:zlib";

const ContentTypes = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".wav": "audio/wav",
    ".ttf": "font/ttf",
    ".txt": "text/plain; charset=utf-8",
    ".map": "application/json",
};

export function ContentTypeOf(filePath) {
    return ContentTypes[path.extname(filePath).toLowerCase()] ?? "application/octet-stream";
}

// The request's path as segments relative to the root, or null when it is malformed or tries to
// leave the root. Each segment is decoded on its own, so an encoded "/" or "\" cannot join or
// split segments, and ".." is refused however it was spelt rather than resolved away.
export function SegmentsOf(requestUrl) {
    const rawPath = requestUrl.split(/[?#]/, 1)[0];
    if (!rawPath.startsWith("/"))
        return null;
    const segments = [];
    for (const raw of rawPath.split("/").slice(1)) {
        let segment;
        try {
            segment = decodeURIComponent(raw);
        } catch {
            return null;
        }
        if (segment === ".." || /[/\\\0]/.test(segment))
            return null;
        if (segment !== "" && segment !== ".")
            segments.push(segment);
    }
    return segments;
}

function Send(request, response, status, headers, body) {
    response.writeHead(status, headers);
    response.end(request.method === "HEAD" ? undefined : body);
}

function SendText(request, response, status, text, extraHeaders = {}) {
    const body = Buffer.from(`${text}\n`);
    Send(
        request, response, status, {
            "Content-Type": "text/plain; charset=utf-8",
            "Content-Length": body.length,
            ...extraHeaders,
        },
        body);
}

// Revalidated at every load, so a reload after a rebuild never mixes old and new files.
const CommonHeaders = {
    "Cache-Control": "no-cache",
    "X-Content-Type-Options": "nosniff",
};

// What compresses well goes compressed to a browser that takes gzip: the code, the packaged
// content (JSON, about thirty times smaller) and the fonts. Pictures and sounds stay as they are.
const Compressible = new Set(
    [".html", ".js", ".mjs", ".css", ".json", ".wasm", ".data", ".ttf", ".txt", ".svg", ".map"]);
// Each file compressed once per version of it.
const Compressed = new Map();

function TakesGzip(request) {
    return /\bgzip\b/.test(request.headers["accept-encoding"] ?? "");
}

async function CompressedBody(filePath, stat) {
    const version = `${stat.size}:${stat.mtimeMs}`;
    const kept = Compressed.get(filePath);
    if (kept?.version === version)
        return kept.body;
    const body = zlib.gzipSync(await fs.promises.readFile(filePath));
    Compressed.set(filePath, {version, body});
    return body;
}

async function SendFile(request, response, filePath, stat) {
    if (Compressible.has(path.extname(filePath).toLowerCase()) && TakesGzip(request)) {
        const body = await CompressedBody(filePath, stat);
        Send(
            request, response, 200, {
                ...CommonHeaders,
                "Content-Type": ContentTypeOf(filePath),
                "Content-Encoding": "gzip",
                "Content-Length": body.length,
                "Last-Modified": stat.mtime.toUTCString(),
                Vary: "Accept-Encoding",
            },
            body);
        return;
    }
    const headers = {
        ...CommonHeaders,
        "Content-Type": ContentTypeOf(filePath),
        "Content-Length": stat.size,
        "Last-Modified": stat.mtime.toUTCString(),
    };
    response.writeHead(200, headers);
    if (request.method === "HEAD") {
        response.end();
        return;
    }
    const stream = fs.createReadStream(filePath);
    stream.on("error", () => response.destroy());
    stream.pipe(response);
}

async function StatOrNull(filePath) {
    try {
        return await fs.promises.stat(filePath);
    } catch {
        return null;
    }
}

function Handler(root, log) {
    return async (request, response) => {
        const done = (status) => {
            if (status >= 400)
                log(`${request.method} ${request.url}: ${status}`);
        };
        if (request.method !== "GET" && request.method !== "HEAD") {
            SendText(request, response, 405, "Only GET and HEAD", {Allow: "GET, HEAD"});
            return done(405);
        }
        const segments = SegmentsOf(request.url);
        if (segments === null) {
            SendText(request, response, 400, "Bad path");
            return done(400);
        }
        let filePath = path.join(root, ...segments);
        let stat = await StatOrNull(filePath);
        if (stat?.isDirectory()) {
            // A folder is its index page; without the trailing slash the page's relative
            // addresses would point at the folder's parent.
            if (!request.url.split(/[?#]/, 1)[0].endsWith("/")) {
                const [pathPart, query] = request.url.split(/\?(.*)/s);
                const location = `${pathPart}/${query !== undefined ? `?${query}` : ""}`;
                Send(request, response, 301, {Location: location, "Content-Length": 0}, "");
                return done(301);
            }
            filePath = path.join(filePath, "index.html");
            stat = await StatOrNull(filePath);
        }
        if (!stat?.isFile()) {
            SendText(request, response, 404, "Not found");
            return done(404);
        }
        try {
            await SendFile(request, response, filePath, stat);
        } catch {
            response.destroy();  // the file went while it was read
            return done(500);
        }
        done(200);
    };
}

// Starts serving root; resolves to { server, port, host, Close() } once it listens.
// port 0 takes a free one.
export async function StartServer({root, host = "127.0.0.1", port = 0, log = () => {}}) {
    const resolvedRoot = path.resolve(root);
    const stat = await StatOrNull(resolvedRoot);
    if (!stat?.isDirectory())
        throw new Error(`no folder to serve at ${resolvedRoot}`);
    const server = http.createServer(Handler(resolvedRoot, log));
    await new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, host, () => {
            server.off("error", reject);
            resolve();
        });
    });
    return {
        server,
        host,
        port: server.address().port,
        Close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(() => resolve());
        }),
    };
}

function UrlOf(address, port) {
    return `http://${address.includes(":") ? `[${address}]` : address}:${port}/`;
}

// What to open: this machine's own address, and whether a phone on the same network can reach
// the server: at the addresses of this machine's interfaces when it listens on all of them, at
// the one it listens on otherwise (unless that is a loopback address).
export function AddressesToOpen(host, port) {
    const all = host === "0.0.0.0" || host === "::";
    const loopback = host === "localhost" || host.startsWith("127.") || host === "::1";
    const own = UrlOf(all ? "127.0.0.1" : host, port);
    const others = [];
    if (all) {
        for (const entries of Object.values(os.networkInterfaces())) {
            for (const entry of entries ?? []) {
                if (entry.internal)
                    continue;
                if (entry.family === "IPv4" ||
                    (host === "::" && !entry.address.startsWith("fe80:"))) {
                    others.push(UrlOf(entry.address, port));
                }
            }
        }
    } else if (!loopback) {
        others.push(own);
    }
    return {own, others};
}

function ParseArguments(argv) {
    const options = {root: "build/web/site", host: "127.0.0.1", port: 0};
    const usage = "usage: serve.mjs [--root DIR] [--listen ADDRESS] [--port N]";
    for (let i = 0; i < argv.length; i++) {
        const value = argv[i + 1];
        const needValue = () => {
            if (value === undefined)
                throw new Error(`${argv[i]} needs a value\n${usage}`);
            i++;
            return value;
        };
        switch (argv[i]) {
            case "--root":
                options.root = needValue();
                break;
            case "--listen":
                options.host = needValue();
                break;
            case "--port": {
                const text = needValue();
                const port = Number(text);
                if (!/^\d+$/.test(text) || port > 65535)
                    throw new Error(`--port wants 0 to 65535, not ${text}`);
                options.port = port;
                break;
            }
            case "--help":
            case "-h":
                console.log(usage);
                process.exit(0);
                break;
            default:
                throw new Error(`unknown option ${argv[i]}\n${usage}`);
        }
    }
    return options;
}

async function Main() {
    let options;
    try {
        options = ParseArguments(process.argv.slice(2));
    } catch (error) {
        console.error(`serve: ${error.message}`);
        process.exit(2);
    }
    let served;
    try {
        served = await StartServer({
            ...options,
            log: (line) => console.error(`serve: ${line}`),
        });
    } catch (error) {
        const where = `${options.host}:${options.port}`;
        console.error(`serve: cannot serve ${options.root} on ${where}: ${error.message}`);
        process.exit(1);
    }
    const {own, others} = AddressesToOpen(options.host, served.port);
    console.log(`Open ${own} in a browser`);
    if (others.length > 0) {
        console.log("On a phone on the same network, open one of:");
        for (const url of others)
            console.log(`  ${url}`);
    }
    console.log(`Serving ${path.resolve(options.root)}; Ctrl+C stops.`);
    const stop = () => served.Close().then(() => process.exit(0));
    process.on("SIGINT", stop);
    process.on("SIGTERM", stop);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    await Main();
}
