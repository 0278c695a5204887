// The guide's programs that read pictures from files beside them and hold
// their picture still before the key (and the page flipping of VGAMED), in their pages: the page puts the files in the program's file system, so that on
// the virtual clock the canvas shows, frame for frame, what the headless
// run of the host's program shows, up to the last picture before the key,
// and the console says what the host's program prints. So too the one that
// asks the video BIOS for the adapter and times itself by the BIOS's tick
// count, from the same time of day.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browser, canvasFrame, firstDifference, headlessRun, openPage, runUntil,
         serve } from './support.mjs';

// The key late enough for every program to have drawn all it shows.
const settings = { VGAPC_PACE: 'virtual', VGAPC_SCANOUT: 'frame', VGAPC_KEYS: '6000:space' };
const programs = [
    ['guide_buffers', {}],
    ['guide_pcx', {}],
    ['guide_archive', {}],
    ['guide_display_start', {}],
    ['guide_dissolve', {}],
    ['guide_cursor', { VGAPC_MOUSE: '300:320:240,1000:180:150,1600:470:330' }],
    ['guide_pcx_windows', {}],
    ['guide_dissolve_sizes', {}],
    ['guide_pan', { VGAPC_KEYS: '6000:esc' }],  // Esc alone ends it
    ['guide_framed_picture', { VGAPC_KEYS: '1000:down,2000:enter,6000:esc' }],
    ['guide_detect', { VGAPC_CLOCK: '1798113600' }],
    // 640 x 350 of two pages, flipped at every retrace: the canvas is the mode's own.
    ['guide_pages', { VGAPC_KEYS: '1500:space' }],
];

// The archive program names the new folder it works in, which differs.
const withoutFolder = text => text.replace(/\S*guide_archive_\w+/g, 'FOLDER');

test('a guide page shows the pictures its program reads, as the host shows them', async t => {
    const base = await serve(t);
    const chromiumBrowser = await browser(t);
    for (const [program, mouse] of programs) {
        const { VGAPC_PACE, ...host } = { ...settings, ...mouse };
        const headless = headlessRun(t, program, host);
        assert.equal(headless.status, 0, `${program}: ${headless.stderr}`);
        const query = new URLSearchParams({ ...settings, ...mouse }).toString();
        const page = await openPage(chromiumBrowser, base, `site/${program}.html?${query}`,
                                    { clock: true });
        // The last picture before the key; the next frame is the text screen
        // that closegraph leaves.
        const last = headless.count - 1;
        await runUntil(page, state => state.frames >= last, { stepMs: 50 });
        const { frames, picture } = await canvasFrame(page);
        assert.equal(frames, last, `${program}: the picture before the key`);
        assert.equal(firstDifference(picture, headless.frame(frames - 1)), null,
                     `${program}, frame ${frames}`);
        const state = await runUntil(page, state => state.status.startsWith('ended'));
        assert.equal(state.status, 'ended with status 0', program);
        assert.equal(withoutFolder(state.console), withoutFolder(headless.stdout), program);
        assert.deepEqual(page.errors, [], program);
        await page.close();
    }
});
