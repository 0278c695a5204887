// What the web pages' tests share: the WebAssembly build's folder served by
// a local server, Debian's Chromium driven through playwright-core, the same
// programs built for the host run headless for the frames a page must show,
// and pictures compared pixel by pixel (PNG files read with pngjs).
//   WEB_BUILD    the web build's folder (site/ and checks/ in it)
//   BIN_DIR      the host build's programs
//   WEB_MODULES  "asyncify": the pages opened in a browser without promise
//                integration, as Firefox and Safari are, so that they load
//                the fallback modules (cmake/web.cmake); otherwise they load
//                the modules built for promise integration, which Chromium has
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import assert from 'node:assert/strict';

import { chromium } from 'playwright-core';
import pngjs from 'pngjs';

export const width = 640, height = 480;
const webBuild = process.env.WEB_BUILD;
export const binDir = process.env.BIN_DIR;
const fallback = process.env.WEB_MODULES === 'asyncify';

// `python3 -m http.server` on a free port of 127.0.0.1; its base address.
export async function serve(t) {
    const args = ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', webBuild];
    const server = spawn('python3', args, { stdio: ['ignore', 'pipe', 'ignore'] });
    t.after(() => server.kill());
    return new Promise((resolve, reject) => {
        let said = '';
        server.stdout.on('data', chunk => {
            said += chunk;
            const port = /port (\d+)/.exec(said);
            if (port) resolve(`http://127.0.0.1:${port[1]}`);
        });
        server.on('exit', status => reject(new Error(`the server ended with ${status}: ${said}`)));
    });
}

// The network is closed: nothing of the browser's own goes out.
export async function browser(t) {
    const chromiumBrowser = await chromium.launch({
        executablePath: '/usr/bin/chromium',
        args: ['--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    t.after(() => chromiumBrowser.close());
    return chromiumBrowser;
}

// A page of the site (or of the checks) in a viewport of the given size, its
// errors kept in page.errors; with `clock`, the page's clock stands still
// from the start until the test moves it on (page.clock.runFor).
export async function openPage(chromiumBrowser, base, path,
                               { viewport = { width: 800, height: 600 }, clock = false } = {}) {
    const page = await chromiumBrowser.newPage({ viewport, deviceScaleFactor: 1 });
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    page.errors = errors;
    if (fallback) {
        await page.addInitScript(() => {
            delete WebAssembly.Suspending;
            delete WebAssembly.promising;
        });
    }
    if (clock) {
        await page.clock.install({ time: 0 });
        await page.clock.pauseAt(1000);
    }
    await page.goto(`${base}/${path}`);
    const module = await page.evaluate(() => document.body.dataset.module ?? null);
    if (module !== null)
        assert.equal(module.endsWith('.asyncify'), fallback, `${path} loads ${module}`);
    return page;
}

// What the page shows besides the canvas: the status line, the messages, the
// console, and the counts of the frames presented.
export function pageState(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return {
            status: document.getElementById('status').textContent,
            message: document.getElementById('message').textContent,
            console: document.getElementById('console').textContent,
            frames: canvas.dataset.frames === undefined ? 0 : Number(canvas.dataset.frames),
            ms: Number(canvas.dataset.ms),
            images: Number(canvas.dataset.images),
        };
    });
}

// The canvas's own 640 x 480 pixels and the count of frames it has been
// given, taken at one moment.
export async function canvasFrame(page) {
    const { frames, url } = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return { frames: Number(canvas.dataset.frames ?? 0), url: canvas.toDataURL('image/png') };
    });
    return { frames, picture: decodePng(Buffer.from(url.split(',')[1], 'base64')) };
}

// The canvas as the page shows it, from a screenshot of the browser.
export async function shownCanvas(page) {
    return decodePng(await page.locator('#screen').screenshot());
}

// Moves the page's still clock on in steps until `done` holds of its state.
export async function runUntil(page, done, { stepMs = 100, limitMs = 60000 } = {}) {
    for (let ms = 0; ms <= limitMs; ms += stepMs) {
        const state = await pageState(page);
        if (done(state)) return state;
        await page.clock.runFor(stepMs);
    }
    const state = JSON.stringify(await pageState(page));
    throw new Error(`not reached in ${limitMs} ms of the page's clock: ${state}`);
}

// Until the program has ended, on the page's own clock; what the page then shows.
export async function ended(page) {
    await page.waitForFunction(() =>
        document.getElementById('status').textContent.startsWith('ended'));
    return pageState(page);
}

export function decodePng(bytes) {
    const png = pngjs.PNG.sync.read(bytes);
    return { width: png.width, height: png.height, data: png.data };
}

// Each pixel a k x k block.
export function scaled(picture, k) {
    const out = Buffer.alloc(picture.width * k * picture.height * k * 4);
    for (let y = 0; y < picture.height * k; ++y)
        for (let x = 0; x < picture.width * k; ++x) {
            const from = (Math.floor(y / k) * picture.width + Math.floor(x / k)) * 4;
            picture.data.copy(out, (y * picture.width * k + x) * 4, from, from + 4);
        }
    return { width: picture.width * k, height: picture.height * k, data: out };
}

// Where two pictures first differ, or null: the same size, and every pixel's
// red, green and blue the same (both are opaque).
export function firstDifference(got, wanted) {
    if (got.width !== wanted.width || got.height !== wanted.height)
        return `${got.width} x ${got.height}, not ${wanted.width} x ${wanted.height}`;
    for (let i = 0; i < got.data.length; i += 4) {
        if (got.data[i] !== wanted.data[i] || got.data[i + 1] !== wanted.data[i + 1] ||
            got.data[i + 2] !== wanted.data[i + 2]) {
            const hex = data =>
                [0, 1, 2].map(c => data[i + c].toString(16).padStart(2, '0')).join('');
            const pixel = i / 4, x = pixel % got.width, y = Math.floor(pixel / got.width);
            return `pixel (${x}, ${y}) is ${hex(got.data)}, not ${hex(wanted.data)}`;
        }
    }
    return null;
}

// The host program `program` run headless with the settings given, its
// frames recorded as PNG files into a folder of its own that the test's end
// removes, as it does what the program makes in its temporary folder;
// frame(k) is the k-th frame presented, from 0.
export function headlessRun(t, program, settings = {}, args = [], { cwd } = {}) {
    const folder = mkdtempSync(join(tmpdir(), 'web-test-'));
    t.after(() => rmSync(folder, { recursive: true, force: true }));
    const run = spawnSync(join(binDir, program), args, {
        cwd: cwd ?? folder,
        encoding: 'utf8',
        env: { PATH: process.env.PATH, TMPDIR: folder, VGAPC_FRONTEND: 'headless',
               VGAPC_RECORD: join(folder, 'frames'), ...settings },
    });
    const names = existsSync(join(folder, 'frames')) ? readdirSync(join(folder, 'frames')) : [];
    const frames = names.filter(name => /^frame_\d+\.png$/.test(name))
        .sort((a, b) => Number(a.match(/\d+/)[0]) - Number(b.match(/\d+/)[0]));
    return {
        status: run.status,
        stdout: run.stdout,
        stderr: run.stderr,
        count: frames.length,
        frame: k => decodePng(readFileSync(join(folder, 'frames', frames[k]))),
        folder,
    };
}
