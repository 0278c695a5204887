// TIRLO in its page. On the virtual clock the canvas is, frame for frame,
// what the headless front end presents with the same settings, at 1x and at
// 2x (each pixel a 2 x 2 block of the page's); on the page's own clock it
// makes 42 steps a second, as the modelled machine does; a key on the canvas
// ends it with the fade to black and status 0.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browser, canvasFrame, firstDifference, headlessRun, openPage, runUntil, scaled, serve,
         shownCanvas } from './support.mjs';

test('the canvas is the headless frame of the same moment, at 1x and 2x', async t => {
    const base = await serve(t);
    const chromiumBrowser = await browser(t);
    const headless = headlessRun(t, 'tirlo', { VGAPC_SECONDS: '3' });
    assert.equal(headless.status, 0, headless.stderr);
    const page = await openPage(chromiumBrowser, base,
                                'site/tirlo.html?VGAPC_PACE=virtual&VGAPC_SECONDS=3',
                                { clock: true });
    await runUntil(page, state => state.frames > 0, { stepMs: 10 });
    const checked = [];
    for (const [ms, scale] of [[250, 1], [700, 1], [400, 2], [900, 2]]) {
        if (scale === 2) {
            await page.setViewportSize({ width: 1300, height: 1040 });
            await page.waitForFunction(() => document.getElementById('screen').offsetWidth > 640);
        }
        await page.clock.runFor(ms);
        const { frames, picture } = await canvasFrame(page);
        assert.ok(frames >= 1 && frames <= headless.count, `frame ${frames} of ${headless.count}`);
        const wanted = headless.frame(frames - 1);
        assert.equal(firstDifference(picture, wanted), null, `its pixels, frame ${frames}`);
        const shown = await shownCanvas(page);
        assert.equal(firstDifference(shown, scaled(wanted, scale)), null,
                     `the canvas as shown at ${scale}x, frame ${frames}`);
        checked.push(frames);
    }
    assert.equal(new Set(checked).size, checked.length, `different frames are checked: ${checked}`);
    assert.deepEqual(page.errors, []);
});

test('the picture is centred at the largest whole scale that fits, 1x when none does', async t => {
    const base = await serve(t);
    const chromiumBrowser = await browser(t);
    const page = await openPage(chromiumBrowser, base, 'site/tirlo.html');
    const sizes = [[[800, 600], 1], [[1300, 1040], 2], [[2000, 1500], 3], [[500, 300], 1]];
    for (const [viewport, scale] of sizes) {
        await page.setViewportSize({ width: viewport[0], height: viewport[1] });
        // The page fits the canvas when the browser tells it of the new size.
        await page.waitForFunction(
            wanted => document.getElementById('screen').offsetWidth === wanted, 640 * scale,
            { timeout: 5000 }).catch(() => {});
        const { box, canvas, rendering, cursor } = await page.evaluate(() => {
            const rect = element => {
                const r = document.getElementById(element).getBoundingClientRect();
                return { x: r.x, y: r.y, width: r.width, height: r.height };
            };
            const style = getComputedStyle(document.getElementById('screen'));
            return { box: rect('screen-box'), canvas: rect('screen'),
                     rendering: style.imageRendering, cursor: style.cursor };
        });
        assert.equal(canvas.width, 640 * scale, `${viewport}: width`);
        assert.equal(canvas.height, 480 * scale, `${viewport}: height`);
        if (scale > 1) {
            const left = canvas.x - box.x, right = box.x + box.width - canvas.x - canvas.width;
            const top = canvas.y - box.y, bottom = box.y + box.height - canvas.y - canvas.height;
            assert.ok(Math.abs(left - right) <= 1, `${viewport}: centred across`);
            assert.ok(Math.abs(top - bottom) <= 1, `${viewport}: centred down`);
        }
        assert.equal(rendering, 'pixelated');
        assert.equal(cursor, 'none', 'the host pointer is hidden over the screen');
    }
});

test('on the page\'s clock TIRLO makes 42 steps a second', async t => {
    const base = await serve(t);
    const chromiumBrowser = await browser(t);
    const page = await openPage(chromiumBrowser, base, 'site/tirlo.html');
    await page.waitForFunction(() => document.getElementById('screen').dataset.images >= 10);
    const sample = () => page.evaluate(() => ({
        images: Number(document.getElementById('screen').dataset.images), ms: performance.now() }));
    const first = await sample();
    await new Promise(resolve => setTimeout(resolve, 3000));
    const last = await sample();
    const perSecond = (last.images - first.images) / (last.ms - first.ms) * 1000;
    assert.ok(Math.abs(perSecond - 42) <= 2, `${perSecond.toFixed(1)} steps a second`);
});

test('a key on the canvas ends it with the fade to black and status 0', async t => {
    const base = await serve(t);
    const chromiumBrowser = await browser(t);
    const page = await openPage(chromiumBrowser, base, 'site/tirlo.html?VGAPC_PACE=virtual',
                                { clock: true });
    await runUntil(page, state => state.images >= 20);
    await page.keyboard.press('Space');
    const brightest = [];
    for (let step = 0; step < 200; ++step) {
        await page.clock.runFor(16);
        // The text screen closegraph leaves (720 x 400) is black but for its
        // cursor's eight dots at the top left, which blink.
        const { status, max, size } = await page.evaluate(() => {
            const canvas = document.getElementById('screen');
            const { width, height } = canvas;
            const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
            const cursor = i => width === 720 && i % (4 * width) < 32 &&
                                (Math.floor(i / (4 * width)) === 13 ||
                                 Math.floor(i / (4 * width)) === 14);
            let max = 0;
            for (let i = 0; i < data.length; i += 4)
                if (!cursor(i)) max = Math.max(max, data[i], data[i + 1], data[i + 2]);
            return { status: document.getElementById('status').textContent, max,
                     size: `${width}x${height}` };
        });
        if (brightest.at(-1) !== max) brightest.push(max);
        if (status.startsWith('ended')) {
            assert.equal(status, 'ended with status 0');
            assert.equal(size, '720x400', 'the canvas ends on the text screen');
            break;
        }
    }
    assert.equal(brightest.at(-1), 0, `the canvas ends on the blank text screen: ${brightest}`);
    const fade = brightest.slice(0, -1);
    assert.ok(fade.every((max, i) => i === 0 || max < fade[i - 1]),
              `the colours only darken: ${brightest}`);
    assert.ok(fade.length >= 25, `the fade's steps are seen one by one: ${brightest}`);
    assert.ok(fade[0] === 255, `it starts from the top's colours: ${brightest}`);
});

// The page held up for two seconds, as a background tab is when the browser
// throttles its timers: TIRLO goes on at its pace, on either clock, rather
// than making up the steps it missed.
test('held up, it goes on without racing to catch up', async t => {
    const base = await serve(t);
    const chromiumBrowser = await browser(t);
    for (const pace of ['real', 'virtual']) {
        const page = await openPage(chromiumBrowser, base, `site/tirlo.html?VGAPC_PACE=${pace}`);
        await page.waitForFunction(() => document.getElementById('screen').dataset.images >= 10);
        const sample = () => ({
            images: Number(document.getElementById('screen').dataset.images), ms: performance.now() });
        // Counted as the page is let go, before the program runs again.
        const first = await page.evaluate(`(() => {
            for (const end = performance.now() + 2000; performance.now() < end;) {}
            return (${sample})();
        })()`);
        await new Promise(resolve => setTimeout(resolve, 2000));
        const last = await page.evaluate(sample);
        const perSecond = (last.images - first.images) / (last.ms - first.ms) * 1000;
        assert.ok(perSecond >= 36 && perSecond <= 48, `${pace}: ${perSecond.toFixed(1)} steps a second`);
        await page.close();
    }
});
