// What a program prints shows on its page's screen where the video BIOS's
// teletype puts it: guide_detect's two lines after its bars, on character
// rows 1 and 2 of the 640 x 480 canvas, each cell the BIOS's 8 x 16 glyph
// (as bios_font_dump writes the font) in the console's colour 7 through the
// PEL mask of the moment and its other dots black, against that model, not
// read back as text; its line before the bars, on row 0, is painted over by
// them. The console below the canvas has the same bytes as the host's run.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';

import { binDir, browser, canvasFrame, headlessRun, openPage, runUntil, serve } from './support.mjs';

const cellWidth = 8, cellHeight = 16;
const printed = [[1, 'Every 9 ticks the PEL mask lets fewer bits through; 180 ticks end it.'],
                 [2, 'Press a key to end the program.']];

// The mode's palette registers and the BIOS's 64-colour DAC table, as
// example_frames.py models the bars.
const palette = [0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F];
const masks = [0xFF, 0x07, 0x03, 0x01];
const dacColour = index => [2, 1, 0].map(bit => 170 * (index >> bit & 1) + 85 * (index >> (bit + 3) & 1));

function glyphs() {
    const dump = spawnSync(join(binDir, '..', 'tests', 'bios_font_dump'));
    assert.equal(dump.status, 0, 'bios_font_dump');
    return dump.stdout.subarray(0, 256 * cellHeight);
}

// The first pixel of the line's cells that the model does not have, or null.
function lineDifference(picture, font, row, text, mask) {
    const fg = dacColour(palette[7] & mask), bg = dacColour(palette[0] & mask);
    for (let k = 0; k < text.length; ++k)
        for (let scan = 0; scan < cellHeight; ++scan) {
            const dots = font[text.charCodeAt(k) * cellHeight + scan];
            for (let dot = 0; dot < cellWidth; ++dot) {
                const x = k * cellWidth + dot, y = row * cellHeight + scan;
                const wanted = dots >> (7 - dot) & 1 ? fg : bg;
                const i = (y * picture.width + x) * 4;
                if ([0, 1, 2].some(c => picture.data[i + c] !== wanted[c]))
                    return `(${x}, ${y})`;
            }
        }
    return null;
}

// Row 0 as the bars alone: 40 pixels of each colour through the mask.
function barsDifference(picture, mask) {
    for (let y = 0; y < cellHeight; ++y)
        for (let x = 0; x < picture.width; ++x) {
            const wanted = dacColour(palette[Math.floor(x / 40)] & mask);
            const i = (y * picture.width + x) * 4;
            if ([0, 1, 2].some(c => picture.data[i + c] !== wanted[c])) return `(${x}, ${y})`;
        }
    return null;
}

test('guide_detect\'s lines are on its canvas where the teletype puts them', async t => {
    const base = await serve(t);
    const settings = { VGAPC_PACE: 'virtual', VGAPC_SCANOUT: 'frame', VGAPC_CLOCK: '1798113600' };
    const page = await openPage(await browser(t), base,
                                `site/guide_detect.html?${new URLSearchParams(settings)}`,
                                { clock: true });
    const font = glyphs();
    await runUntil(page, state => state.console.includes('Press a key'), { stepMs: 50 });
    // The next retrace presents the frame with the lines.
    await page.clock.runFor(100);
    const { picture } = await canvasFrame(page);
    assert.equal(`${picture.width} x ${picture.height}`, '640 x 480');
    const mask = masks.find(m => barsDifference(picture, m) === null);
    assert.notEqual(mask, undefined, 'row 0 shows the bars through one of the masks, no text');
    for (const [row, text] of printed)
        assert.equal(lineDifference(picture, font, row, text, mask), null,
                     `row ${row}: "${text}" as the teletype draws it`);
    await page.keyboard.press('Space');
    const state = await runUntil(page, state => state.status.startsWith('ended'));
    assert.equal(state.status, 'ended with status 0');
    const { VGAPC_PACE, ...host } = settings;
    const headless = headlessRun(t, 'guide_detect', { ...host, VGAPC_KEYS: '1000:space' });
    assert.equal(state.console, headless.stdout, 'the console as the host program prints it');
    assert.deepEqual(page.errors, []);
});
