// Debian's Chromium (or the one GLIMMO_CHROMIUM names), driven headless by playwright-core with a
// fresh profile; no browser of Playwright's own is ever downloaded.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {chromium} from "playwright-core";

// A closed network: without the background-networking flags Chromium keeps trying to reach its
// services. WebGL runs on SwiftShader, which --disable-gpu falls back to. Audio is left to the
// default autoplay policy, so the page's own first-gesture start is what gets tested.
export const ChromiumFlags = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
];

function IsExecutable(file) {
    try {
        fs.accessSync(file, fs.constants.X_OK);
        return fs.statSync(file).isFile();
    } catch {
        return false;
    }
}

export function ChromiumPath() {
    const setting = process.env.GLIMMO_CHROMIUM;
    if (setting) {
        if (!IsExecutable(setting))
            throw new Error(`GLIMMO_CHROMIUM is ${setting}, which is not an executable file`);
        return setting;
    }
    const folders = (process.env.PATH ?? "").split(path.delimiter).filter(Boolean);
    for (const name of ["chromium", "chromium-browser"]) {
        for (const folder of folders) {
            const candidate = path.join(folder, name);
            if (IsExecutable(candidate))
                return candidate;
        }
    }
    throw new Error(
        "no chromium on PATH: install it (scripts/setup.sh web) or set GLIMMO_CHROMIUM to its path");
}

// Resolves to { context, Profile, Close() }: a browser context on a profile folder of its own
// (Profile), removed again by Close.
export async function LaunchChromium(contextOptions) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "glimmo-chromium-"));
    let context;
    try {
        context = await chromium.launchPersistentContext(profile, {
            executablePath: ChromiumPath(),
            headless: true,
            args: ChromiumFlags,
            timeout: 60_000,
            ...contextOptions,
        });
    } catch (error) {
        fs.rmSync(profile, {recursive: true, force: true});
        throw error;
    }
    return {
        context,
        Profile: profile,
        Close: async () => {
            await context.close().catch(() => {});
            fs.rmSync(profile, {recursive: true, force: true});
        },
    };
}
