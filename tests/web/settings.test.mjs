// The settings in a page's address are checked by the same table as on the
// host: a bad value, a name that is no setting, one given twice, or one the
// page has no use for, gets the same line as the program gives on the host,
// on the page, and nothing runs (status 2).
// The index lists every program's page, each with its still, and the guide
// links each of its programs' pages.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { browser, ended, headlessRun, openPage, serve } from './support.mjs';

// A program, a setting, and the line that refuses it: the host's own where
// it is null. A setting given twice comes as pairs of name and value, in the
// address's order, whichever value is the bad one.
const twice = 'tirlo: VGAPC_BUS: given more than once; give it once\n';
const refused = [
    ['tirlo', [['VGAPC_BUS', 'warp'], ['VGAPC_BUS', 'isa']], twice],
    ['tirlo', [['VGAPC_BUS', 'isa'], ['VGAPC_BUS', 'warp']], twice],
    ['tirlo', [['VGAPC_BUS', 'isa'], ['VGAPC_SCANOUT', 'frame'], ['VGAPC_BUS', 'isa']], twice],
    ['tirlo', { VGAPC_BUS: 'pci' }, null],
    ['tirlo', { VGAPC_KEYS: '1500: space' }, null],
    ['guide_cursor_paint', { VGAPC_PACE: 'fast' }, null],
    ['guide_pcx', { VGAPC_SECOND: '3' }, null],
    ['guide_raster_bars', { VGAPC_RECORD: 'bars.gif' },
     'guide_raster_bars: VGAPC_RECORD: the web page front end has no use for it; unset it\n'],
    ['guide_platform_demo', { VGAPC_FRONTEND: 'headless' },
     'guide_platform_demo: VGAPC_FRONTEND: the web page front end has no use for it; unset it\n'],
];

test('a refused setting shows its one line, and nothing runs', async t => {
    const base = await serve(t);
    const chromiumBrowser = await browser(t);
    for (const [program, settings, line] of refused) {
        const query = new URLSearchParams(settings).toString();
        const page = await openPage(chromiumBrowser, base, `site/${program}.html?${query}`);
        const state = await ended(page);
        assert.equal(state.status, 'ended with status 2', query);
        assert.equal(state.frames, 0, `${query}: nothing shown`);
        if (line === null) {
            const native = headlessRun(t, program, settings);
            assert.equal(native.status, 2, query);
            assert.equal(state.message, native.stderr, query);
        } else {
            assert.equal(state.message, line, query);
        }
        await page.close();
    }
});

test('the index links every page, with its still', async t => {
    const base = await serve(t);
    const page = await openPage(await browser(t), base, 'site/index.html');
    const site = join(process.env.WEB_BUILD, 'site');
    const pages = readdirSync(site).filter(name => name.endsWith('.html') && name !== 'index.html');
    const links = await page.evaluate(() =>
        [...document.querySelectorAll('.programs a')].map(a => a.getAttribute('href')));
    assert.deepEqual(links.sort(), pages.sort());
    await page.waitForFunction(() => [...document.images].every(image => image.complete));
    const loaded = await page.evaluate(() => [...document.images].map(image => image.naturalWidth));
    assert.equal(loaded.length, pages.length);
    const guide = readFileSync(new URL('../../docs/guide.md', import.meta.url), 'utf8');
    for (const name of pages.filter(name => name.startsWith('guide_')))
        assert.ok(guide.includes(`(../build-web/site/${name})`), `the guide links ${name}`);
    assert.ok(loaded.every(w => w === 640), `every still is a 640 x 480 picture: ${loaded}`);
});
