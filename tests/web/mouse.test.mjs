// The mouse on guide_cursor_paint's page. With the pointer's path given as
// VGAPC_MOUSE, on the virtual clock, the canvas is frame for frame what a
// headless run with the same path presents. The page's own mouse, moved and
// clicked over the canvas shown at 2x, reaches the mouse driver at the
// screen positions under it: it draws what the same moves and clicks given
// as a path draw.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browser, canvasFrame, firstDifference, headlessRun, openPage, runUntil,
         serve } from './support.mjs';

// Points at emulated milliseconds, x, y and the buttons held: a stroke, a
// colour chosen on the strip along the top, the cross-hair, a dot in the
// new colour, and the pointer moved on.
const path = '300:320:240,800:200:300,900:200:300:left,1500:420:330:left,1600:420:330,' +
             '1700:20:10,1750:20:10:left,1800:20:10,2000:300:200,2050:300:200:right,2100:300:200,' +
             '2300:500:400,2350:500:400:left,2400:500:400,2600:400:100';

test('with a path, the canvas is the headless frame of the same moment', async t => {
    const base = await serve(t);
    const headless = headlessRun(t, 'guide_cursor_paint', { VGAPC_MOUSE: path, VGAPC_SECONDS: '3' });
    assert.equal(headless.status, 0, headless.stderr);
    const page = await openPage(await browser(t), base,
                                `site/guide_cursor_paint.html?VGAPC_PACE=virtual&VGAPC_MOUSE=${path}`,
                                { clock: true });
    await runUntil(page, state => state.frames > 0, { stepMs: 10 });
    let last = 0;
    for (const ms of [700, 600, 300, 500, 700]) {
        await page.clock.runFor(ms);
        const { frames, picture } = await canvasFrame(page);
        assert.ok(frames > last && frames <= headless.count, `${frames} of ${headless.count}`);
        assert.equal(firstDifference(picture, headless.frame(frames - 1)), null, `frame ${frames}`);
        last = frames;
    }
});

test('the page\'s mouse draws what the same path draws', async t => {
    const base = await serve(t);
    const chromiumBrowser = await browser(t);
    const viewport = { width: 1300, height: 1040 };
    // The same moves as jumps a millisecond long, so that the program, which
    // reads the mouse once a frame, sees the pointer only where it stops (the
    // button held at 200, 300 until the jump to 420, 300, as the page's drag).
    // From a second on: the program has drawn its screen and reset the
    // driver, which puts the pointer in the middle.
    const jumps = '1000:200:300,1300:200:300:left,1599:200:300:left,1600:420:300:left,' +
                  '1601:420:300:left,' +
                  '1900:420:300,2200:20:10,2201:20:10,2500:20:10:left,2800:20:10,3100:300:200,' +
                  '3101:300:200,3400:300:200:right,3700:300:200,4000:400:100';
    const scripted = await openPage(
        chromiumBrowser, base, `site/guide_cursor_paint.html?VGAPC_PACE=virtual&VGAPC_MOUSE=${jumps}`,
        { viewport, clock: true });
    await runUntil(scripted, state => state.frames > 0);
    await scripted.clock.runFor(4500);
    const wanted = await canvasFrame(scripted);

    const page = await openPage(chromiumBrowser, base, 'site/guide_cursor_paint.html?VGAPC_PACE=virtual',
                                { viewport, clock: true });
    await runUntil(page, state => state.frames > 0);
    await page.clock.runFor(1000);
    const box = await page.locator('#screen').boundingBox();
    assert.equal(box.width, 1280, 'the canvas at 2x');
    // The middle of the 2 x 2 block of screen pixel (x, y).
    const to = (x, y) => page.mouse.move(box.x + 2 * x + 1, box.y + 2 * y + 1);
    const wait = () => page.clock.runFor(300);
    await to(200, 300); await wait();
    await page.mouse.down(); await wait();
    await to(420, 300); await wait();
    await page.mouse.up(); await wait();
    await to(20, 10); await wait();
    await page.mouse.down(); await wait();
    await page.mouse.up(); await wait();
    await to(300, 200); await wait();
    await page.mouse.down({ button: 'right' }); await wait();
    await page.mouse.up({ button: 'right' }); await wait();
    await to(400, 100);
    await page.clock.runFor(500);
    const got = await canvasFrame(page);
    assert.equal(firstDifference(got.picture, wanted.picture), null);
    assert.deepEqual(page.errors, []);
});
