// pcxtool show's page: the chooser and the place to drop a file in view,
// the screen outlined, the docs a link away; a PCX file dropped on the
// screen, or chosen with the file input, is shown as the headless `pcxtool
// show FILE` shows it, and a next one in its place; a file the tool refuses
// gets the tool's own line; Esc ends it with status 0.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { browser, canvasFrame, decodePng, ended, firstDifference, headlessRun, openPage, pageState,
         runUntil, serve } from './support.mjs';

const pictures = new URL('../../examples/pictures/', import.meta.url).pathname;

// The canvas, on the virtual clock, is the frame the headless tool presents
// at the same moment, once it has drawn the picture (and before the text
// screen the tool's run ends on, its last frame).
async function showsAsHeadless(t, page, file) {
    const run = headlessRun(t, 'pcxtool', { VGAPC_KEYS: '4000:esc' }, ['show', file]);
    assert.equal(run.status, 0, run.stderr);
    const { frames, picture } = await canvasFrame(page);
    assert.ok(frames >= 2 && frames < run.count, `frame ${frames} of ${run.count}`);
    return firstDifference(picture, run.frame(frames - 1));
}

async function drop(page, name, bytes) {
    const dataTransfer = await page.evaluateHandle(([fileName, content]) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(content)], fileName));
        return transfer;
    }, [name, [...bytes]]);
    await page.dispatchEvent('#screen', 'drop', { dataTransfer });
}

// Until the program the page started last has shown its picture.
async function settled(page) {
    await runUntil(page, state => state.frames === 0);
    await runUntil(page, state => state.frames > 0);
    await page.clock.runFor(2500);
}

// In a screenshot of a window of 1400 x 1000 before any file: the chooser
// and the drop area lie in view and are drawn, and so is the screen's edge,
// beside the black of the screen and of its box.
test('the chooser, the drop area and the screen\'s edge are in view', async t => {
    const base = await serve(t);
    const viewport = { width: 1400, height: 1000 };
    const page = await openPage(await browser(t), base, 'site/pcxtool_show.html', { viewport });
    assert.equal((await pageState(page)).status, 'waiting for a PCX file');
    const shot = decodePng(await page.screenshot());
    const pixel = (x, y) => {
        const i = (Math.round(y) * shot.width + Math.round(x)) * 4;
        return shot.data.slice(i, i + 3).reduce((sum, c) => sum + c, 0);
    };
    const inView = async selector => {
        const box = await page.locator(selector).boundingBox();
        assert.ok(box && box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width &&
                  box.y + box.height <= viewport.height, `${selector} at ${JSON.stringify(box)}`);
        return box;
    };
    const chooser = await inView('#chooser');
    assert.ok(pixel(chooser.x + 2, chooser.y + chooser.height / 2) > 0, 'the chooser is not drawn');
    assert.match(await page.locator('#chooser').textContent(), /Choose a PCX file/);
    const drop = await inView('#drop-area');
    let lit = 0;  // its dashed top edge, along its width
    for (let x = drop.x + 10; x < drop.x + drop.width - 10; ++x) lit += pixel(x, drop.y + 1) > 0;
    assert.ok(lit > drop.width / 4, `the drop area's edge: ${lit} pixels of ${drop.width}`);
    assert.match(await page.locator('#drop-area').textContent(), /Drop a PCX file here/);
    const screen = await inView('#screen');
    const middle = screen.y + screen.height / 2;
    assert.equal(pixel(screen.x + 1, middle), 0, 'the screen is not black');
    assert.equal(pixel(screen.x - 3, middle), 0, 'the screen\'s box is not black');
    assert.ok(pixel(screen.x - 1, middle) > 0, 'the screen has no edge');
});

// The page's mention of the docs is a link to them, served by the site.
test('the docs the page names are a link away', async t => {
    const base = await serve(t);
    const page = await openPage(await browser(t), base, 'site/pcxtool_show.html');
    const link = page.locator('#about a', { hasText: 'docs/web.md' });
    assert.equal(await link.count(), 1);
    await link.click();
    await page.waitForLoadState();
    assert.equal(await page.locator('h1').textContent(), 'web.md');
    assert.match(await page.locator('pre').textContent(), /^# The programs in web pages\n/);
    assert.match(await page.locator('pre').textContent(), /640 × 480/, 'the text\'s own characters');
});

test('a dropped or chosen picture is shown as the headless tool shows it', async t => {
    const base = await serve(t);
    const page = await openPage(await browser(t), base, 'site/pcxtool_show.html?VGAPC_PACE=virtual',
                                { clock: true });
    assert.equal((await pageState(page)).status, 'waiting for a PCX file');

    await drop(page, 'day.pcx', readFileSync(join(pictures, 'day.pcx')));
    await settled(page);
    assert.equal(await showsAsHeadless(t, page, join(pictures, 'day.pcx')), null, 'the day');

    await page.setInputFiles('#file', join(pictures, 'night.pcx'));
    await settled(page);
    assert.equal(await showsAsHeadless(t, page, join(pictures, 'night.pcx')), null,
                 'the night, in the day\'s place');

    await page.keyboard.press('Escape');
    const state = await runUntil(page, s => s.status.startsWith('ended'));
    assert.equal(state.status, 'ended with status 0');
    assert.equal(state.message, '');
    assert.deepEqual(page.errors, []);
});

// The same file chosen again, while it is shown and after it ended: the file
// input holds no file once it has handed one over, so that the browser
// tells the page of the same choice again, and the file starts anew.
test('the same picture chosen again is shown again', async t => {
    const base = await serve(t);
    const page = await openPage(await browser(t), base, 'site/pcxtool_show.html?VGAPC_PACE=virtual',
                                { clock: true });
    const day = join(pictures, 'day.pcx');
    await page.setInputFiles('#file', day);
    await settled(page);
    assert.equal(await page.$eval('#file', input => input.value), '', 'the input holds no file');
    await page.setInputFiles('#file', day);
    await settled(page);
    assert.equal(await showsAsHeadless(t, page, day), null, 'the day, chosen while shown');
    await page.keyboard.press('Escape');
    await runUntil(page, s => s.status.startsWith('ended'));
    await page.setInputFiles('#file', day);
    await settled(page);
    assert.equal(await showsAsHeadless(t, page, day), null, 'the day, chosen after it ended');
    assert.equal((await pageState(page)).status, 'running');
    assert.deepEqual(page.errors, []);
});

test('a file the tool refuses gets the tool\'s line and status 2', async t => {
    const base = await serve(t);
    const folder = mkdtempSync(join(tmpdir(), 'web-test-'));
    t.after(() => rmSync(folder, { recursive: true, force: true }));
    const notes = 'notes.txt', text = 'not a picture\n';
    writeFileSync(join(folder, notes), text);
    const native = headlessRun(t, 'pcxtool', {}, ['show', notes], { cwd: folder });
    assert.equal(native.status, 2);
    assert.match(native.stderr, /^pcxtool: notes\.txt: not a PCX file/);

    const page = await openPage(await browser(t), base, 'site/pcxtool_show.html');
    await drop(page, notes, Buffer.from(text));
    const state = await ended(page);
    assert.equal(state.status, 'ended with status 2');
    assert.equal(state.message, native.stderr);
    assert.equal(state.frames, 0, 'nothing shown');
});
