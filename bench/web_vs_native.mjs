// The web page's emulation against the host's headless build on the same
// work, in one run, as ratios of their times: TIRLO's 600 emulated seconds,
// and a minute of the whole-screen putimage loop (bench/putimage_loop.cpp),
// which keeps the ISA bus busy. The page runs on the virtual clock in
// headless Chromium with a clock of the benchmark's own (page_clock.js) that
// gives each of its waits its time at once and a display's sixty animation
// frames a second, so that what is timed is the emulation and the painting
// of the frames presented, from the page's "running" to its end; the host
// runs the same program headless, alone, timed from its start to its exit
// as `time` times it. Each is run three times, the medians compared: the
// modules built for promise integration, which Chromium loads, against the
// goals, and the asyncify fallback that browsers without it load. Also the
// size of TIRLO's module.
//   node bench/web_vs_native.mjs BIN_DIR WEB_BUILD [--briefly]
// BIN_DIR holds the host's tirlo and putimage_loop (the bench preset's
// build-bench/bin); WEB_BUILD is the web build (build-web, make web).
// --briefly runs each once for a sixtieth of the time, as CI does so that the
// benchmark does not rot.
import { spawn, spawnSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { join } from 'node:path';

import { chromium } from 'playwright-core';

const [binDir, webBuild, option] = process.argv.slice(2);
if (!binDir || !webBuild || (option !== undefined && option !== '--briefly')) {
    console.error('usage: node bench/web_vs_native.mjs BIN_DIR WEB_BUILD [--briefly]');
    process.exit(2);
}
const briefly = option === '--briefly';
const runs = briefly ? 1 : 3;
const ratioGoal = 1.5, sizeGoalBytes = 200 * 1000;
const work = [
    { program: 'tirlo', page: 'site/tirlo.html', seconds: briefly ? 10 : 600, what: 'TIRLO' },
    { program: 'putimage_loop', page: 'checks/putimage_loop.html', seconds: briefly ? 1 : 60,
      what: 'the whole-screen putimage loop' },
];
const clock = new URL('page_clock.js', import.meta.url).pathname;

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function hostSeconds({ program, seconds }) {
    const start = process.hrtime.bigint();
    const run = spawnSync(join(binDir, program), [], {
        stdio: ['ignore', 'ignore', 'pipe'],
        env: { PATH: process.env.PATH, VGAPC_FRONTEND: 'headless', VGAPC_SECONDS: String(seconds) },
    });
    if (run.status !== 0) throw new Error(`${program} ended with ${run.status}: ${run.stderr}`);
    return Number(process.hrtime.bigint() - start) / 1e9;
}

// A browser without promise integration is one whose WebAssembly lacks it:
// the page then loads the fallback modules.
async function pageSeconds(browser, base, { page: path, seconds }, fallback) {
    const page = await browser.newPage();
    if (fallback) {
        await page.addInitScript(() => {
            delete WebAssembly.Suspending;
            delete WebAssembly.promising;
        });
    }
    const ended = new Promise(resolve => page.exposeFunction('benchRunEnded',
                                                             (s, status) => resolve({ s, status })));
    await page.addInitScript({ path: clock });
    await page.goto(`${base}/${path}?VGAPC_PACE=virtual&VGAPC_SECONDS=${seconds}`);
    const module = await page.evaluate(() => document.body.dataset.module);
    if (module.endsWith('.asyncify') !== fallback) throw new Error(`${path} loaded ${module}`);
    const { s, status } = await ended;
    if (status !== 'ended with status 0') throw new Error(`${path}: ${status}`);
    await page.close();
    return s;
}

const serverArgs = ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', webBuild];
const server = spawn('python3', serverArgs, { stdio: ['ignore', 'pipe', 'ignore'] });
const base = await new Promise((resolve, reject) => {
    server.stdout.on('data', chunk => {
        const port = /port (\d+)/.exec(chunk);
        if (port) resolve(`http://127.0.0.1:${port[1]}`);
    });
    server.on('exit', status => reject(new Error(`the server ended with ${status}`)));
});
const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
});
try {
    for (const job of work) {
        const page = [], fallback = [], host = [];
        for (let i = 0; i < runs; ++i) {
            host.push(hostSeconds(job));
            page.push(await pageSeconds(browser, base, job, false));
            fallback.push(await pageSeconds(browser, base, job, true));
        }
        const ratio = median(page) / median(host), fallbackRatio = median(fallback) / median(host);
        console.log(`${job.what}, ${job.seconds} emulated seconds: host ${median(host).toFixed(2)} s; ` +
                    `page ${median(page).toFixed(2)} s, ${ratio.toFixed(2)}x the host's time ` +
                    `(goal: within ${ratioGoal}x); with the asyncify fallback ` +
                    `${median(fallback).toFixed(2)} s, ${fallbackRatio.toFixed(2)}x`);
    }
    const bytes = statSync(join(webBuild, 'site', 'tirlo.wasm')).size;
    const fallbackBytes = statSync(join(webBuild, 'site', 'tirlo.asyncify.wasm')).size;
    console.log(`tirlo.wasm: ${bytes} bytes (goal: at most ${sizeGoalBytes}); ` +
                `tirlo.asyncify.wasm: ${fallbackBytes} bytes`);
} finally {
    await browser.close();
    server.kill();
}
