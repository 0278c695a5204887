// What the inspector panel costs TIRLO's page: the time the page's main
// thread is busy (Chromium's TaskDuration, through its DevTools protocol)
// over some seconds of TIRLO animating at the page's own pace, the panel
// closed, then open (its reader of snapshots loaded first), in headless
// Chromium; each three times, the medians. Also the sizes of the modules.
//   node bench/inspector_page.mjs WEB_BUILD [SECONDS | --briefly]
// WEB_BUILD is the web build (build-web, make web); --briefly runs each once
// for a second, as CI does so that the benchmark does not rot.
import { spawn } from 'node:child_process';
import { statSync } from 'node:fs';
import { join } from 'node:path';

import { chromium } from 'playwright-core';

const [webBuild, option] = process.argv.slice(2);
const briefly = option === '--briefly';
if (!webBuild || (option !== undefined && !briefly && !(Number(option) > 0))) {
    console.error('usage: node bench/inspector_page.mjs WEB_BUILD [SECONDS | --briefly]');
    process.exit(2);
}
const seconds = briefly ? 1 : Number(option || 10), runs = briefly ? 1 : 3;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// The share of a core the page's main thread was busy over `seconds`.
async function busyShare(browser, base, open) {
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    const session = await page.context().newCDPSession(page);
    await session.send('Performance.enable');
    await page.goto(`${base}/site/tirlo.html`);
    await page.waitForFunction(() => document.getElementById('status').textContent === 'running');
    if (open) {
        await page.click('#inspector-button');
        await page.waitForFunction(() => window.pageInspector.shown !== null);
    }
    await sleep(1000);
    const busy = async () => (await session.send('Performance.getMetrics')).metrics
        .find(m => m.name === 'TaskDuration').value;
    const before = await busy();
    await sleep(seconds * 1000);
    const share = (await busy() - before) / seconds;
    await page.close();
    return share;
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
    const closed = [], open = [];
    for (let i = 0; i < runs; ++i) {
        closed.push(await busyShare(browser, base, false));
        open.push(await busyShare(browser, base, true));
    }
    const percent = share => `${(100 * share).toFixed(1)} %`;
    console.log(`TIRLO's page, ${seconds} s at its pace, the main thread busy: panel closed ` +
                `${percent(median(closed))} of a core, open ${percent(median(open))}`);
    const size = name => statSync(join(webBuild, 'site', name)).size;
    console.log(`tirlo.wasm ${size('tirlo.wasm')} bytes, snapshot_reader.wasm ` +
                `${size('snapshot_reader.wasm')} bytes (loaded when the panel first opens)`);
} finally {
    await browser.close();
    server.kill();
}
