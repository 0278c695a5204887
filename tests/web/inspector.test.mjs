// The inspector panel of TIRLO's page: opened by its button and by Ctrl+F12,
// it loads the reader of snapshots and shows the snapshot of the frame the
// canvas shows, the same as the host's headless VGAPC_INSPECT file of that
// frame; its DAC colours are the DAC's;
// Ctrl+F11 pauses the emulated clock (no frame passes while the page's clock
// runs on), Step lets one frame through at a time, and Resume goes on.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { browser, headlessRun, openPage, runUntil, serve } from './support.mjs';

const shownFrame = page => page.evaluate(() => {
    const frame = document.getElementById('inspector').dataset.frame;
    return frame === undefined ? -1 : Number(frame);
});

// Until the panel shows a snapshot: the reader of snapshots it loads when it
// first opens comes in the page's real time, while its clock is the test's.
async function panelShowing(page) {
    for (let k = 0; k < 250; ++k) {
        if (await shownFrame(page) >= 0) return;
        await page.clock.runFor(20);
        await new Promise(resolve => setTimeout(resolve, 20));
    }
    throw new Error('the panel shows no snapshot');
}

// TIRLO's page on the virtual clock, the page's clock still, five steps in.
async function tirloRunning(t) {
    const page = await openPage(await browser(t), await serve(t),
                                'site/tirlo.html?VGAPC_PACE=virtual',
                                { viewport: { width: 1400, height: 900 }, clock: true });
    await runUntil(page, state => state.images >= 5, { stepMs: 20 });
    return page;
}

test('the panel shows the headless snapshot of the same frame', async t => {
    const page = await tirloRunning(t);
    await page.click('#inspector-button');
    await panelShowing(page);
    await page.clock.runFor(100);
    const shown = await page.evaluate(() => window.pageInspector.shown);
    assert.ok(shown.frame > 0, `a frame is shown: ${shown.frame}`);
    const host = headlessRun(t, 'tirlo', {
        VGAPC_SECONDS: String(Math.ceil(shown.ms / 1000) + 1),
        VGAPC_INSPECT: `${Math.floor(shown.ms)}:snapshot.json`,
    }, [], {});
    assert.equal(host.status, 0, host.stderr);
    const wanted = JSON.parse(readFileSync(join(host.folder, 'snapshot.json'), 'utf8'));
    assert.equal(shown.frame, wanted.frame);
    for (const field of ['graphics', 'sequencer', 'attribute', 'crtc', 'palette', 'latched', 'dac'])
        assert.deepEqual(shown[field], wanted[field], field);
    // The DAC's colours as the panel draws them, one square each.
    const drawn = await page.evaluate(() => {
        const g = document.getElementById('dac-colours').getContext('2d');
        return Array.from({ length: 256 }, (_, i) => {
            const d = g.getImageData((i % 16) * 12 + 5, Math.floor(i / 16) * 12 + 5, 1, 1).data;
            return '#' + [0, 1, 2].map(c => d[c].toString(16).padStart(2, '0')).join('');
        });
    });
    assert.deepEqual(drawn, wanted.dac.rgb);
    assert.deepEqual(page.errors, []);
});

test('Ctrl+F11 pauses the clock, Step lets one frame through, Resume goes on', async t => {
    const page = await tirloRunning(t);
    await page.keyboard.press('Control+F12');
    assert.equal(await page.isVisible('#inspector'), true, 'Ctrl+F12 opens the panel');
    await panelShowing(page);
    await page.keyboard.press('Control+F11');
    await page.clock.runFor(100);
    const paused = await shownFrame(page);
    const images = await page.evaluate(() => document.getElementById('screen').dataset.images);
    await page.clock.runFor(1000);
    assert.equal(await shownFrame(page), paused, 'no frame passes while paused');
    assert.equal(await page.evaluate(() => document.getElementById('screen').dataset.images),
                 images, 'the program does not run');
    for (let k = 1; k <= 3; ++k) {
        await page.click('#step');
        await page.clock.runFor(100);
        assert.equal(await shownFrame(page), paused + k, `step ${k}`);
    }
    await page.click('#resume');
    await page.clock.runFor(1000);
    const after = await shownFrame(page);
    // Resumed at the page's pace, with no burst for the second it was paused.
    assert.ok(after > paused + 3 + 50 && after < paused + 3 + 70, `${after - paused - 3} frames`);
    await page.keyboard.press('Control+F12');
    assert.equal(await page.isVisible('#inspector'), false, 'Ctrl+F12 closes it');
    assert.deepEqual(page.errors, []);
});
