// Keys typed on the canvas reach the program as the BIOS keyboard buffer
// gives them to getch, as a US PC keyboard makes them: the character, or 0
// and then the scan code for a key that has none (the BIOS's own table: F1
// 0x3B, the arrows 0x48, 0x4B, 0x4D, 0x50, F11 and F12 0x85 and 0x86 ...).
// A program that names every key it reads (tests/frontends/key_wait_program)
// prints what getch gave; q ends it with status 5. Keys typed while the
// canvas does not have the focus go to the page, not to the PC.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browser, ended, openPage, serve } from './support.mjs';

// A key as playwright presses it, and what getch returns. Playwright's keypad
// is one without Num Lock (its 7 gives "Home", with shift "7").
const pressed = [
    ['KeyA', [97]], ['Shift+KeyA', [65]], ['Control+KeyC', [3]], ['Alt+KeyX', [0, 0x2D]],
    ['Digit1', [49]], ['Shift+Digit1', [33]], ['Shift+Digit0', [41]], ['Minus', [45]],
    ['Shift+Equal', [43]], ['BracketLeft', [91]], ['Shift+BracketRight', [125]],
    ['Shift+Semicolon', [58]], ['Quote', [39]], ['Backquote', [96]], ['Backslash', [92]],
    ['Shift+Comma', [60]], ['Period', [46]], ['Slash', [47]], ['Space', [32]], ['Enter', [13]],
    ['Tab', [9]], ['Backspace', [8]], ['Escape', [27]],
    ['ArrowUp', [0, 0x48]], ['ArrowDown', [0, 0x50]], ['ArrowLeft', [0, 0x4B]],
    ['ArrowRight', [0, 0x4D]],
    ['Home', [0, 0x47]], ['End', [0, 0x4F]], ['PageUp', [0, 0x49]], ['PageDown', [0, 0x51]],
    ['Insert', [0, 0x52]], ['Delete', [0, 0x53]],
    ['F1', [0, 0x3B]], ['F5', [0, 0x3F]], ['F10', [0, 0x44]], ['F11', [0, 0x85]],
    ['F12', [0, 0x86]],
    ['Numpad7', [0, 0x47]], ['Shift+Numpad7', [55]], ['Numpad0', [0, 0x52]],
    ['Shift+Numpad0', [48]],
    ['Numpad5', []], ['NumpadEnter', [13]],
    ['NumpadDivide', [47]], ['NumpadMultiply', [42]], ['NumpadSubtract', [45]], ['NumpadAdd', [43]],
    ['ShiftLeft', []], ['ControlRight', []], ['AltLeft', []],
];

// Keys in lock states playwright does not make: the browser tells them only
// by what the key gives (Caps Lock on: "A" unshifted; Num Lock on: a digit).
const dispatched = [
    [{ code: 'KeyA', key: 'A' }, [65]],
    [{ code: 'KeyA', key: 'a', shiftKey: true }, [97]],
    [{ code: 'Digit1', key: '1' }, [49]],
    [{ code: 'Numpad8', key: '8' }, [56]],
    [{ code: 'Numpad8', key: 'ArrowUp', shiftKey: true }, [0, 0x48]],
    [{ code: 'NumpadDecimal', key: '.' }, [46]],
    [{ code: 'Numpad5', key: '5' }, [53]],
    [{ code: 'CapsLock', key: 'CapsLock' }, []],
];

const keysRead = text => [...text.matchAll(/^key (\d+)$/gm)].map(match => Number(match[1]));

test('keys reach getch as the BIOS gives them', async t => {
    const base = await serve(t);
    // A bus that takes no time: the program names each key at once, however
    // fast they come, so that the BIOS's buffer of 15 never fills while its
    // lines scroll the text screen (1,920 cells moved on the ISA bus, 5.5 ms).
    const page = await openPage(await browser(t), base,
                                'checks/key_wait_program.html?VGAPC_BUS=instant');
    await page.waitForFunction(() => document.getElementById('console').textContent.includes('\n'));
    const wanted = [];
    for (const [key, codes] of pressed) {
        await page.keyboard.press(key);
        wanted.push(...codes);
    }
    for (const [init, codes] of dispatched) {
        await page.evaluate(init => document.getElementById('screen').dispatchEvent(
            new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init })), init);
        wanted.push(...codes);
    }
    // None of these while the canvas does not have the focus.
    await page.evaluate(() => document.getElementById('screen').blur());
    await page.keyboard.press('KeyZ');
    await page.keyboard.press('ArrowDown');
    await page.focus('#screen');
    await page.keyboard.press('KeyQ');
    wanted.push(113);
    const state = await ended(page);
    assert.equal(state.status, 'ended with status 5');
    // The program's line before the keys, code page 866 shown as text.
    assert.ok(state.console.startsWith('Жду клавишу\n'), state.console);
    const got = keysRead(state.console);
    for (let i = 0; i < Math.max(got.length, wanted.length); ++i)
        assert.equal(got[i], wanted[i], `${got.slice(0, i + 1)}, not ${wanted.slice(0, i + 1)}`);
    assert.deepEqual(page.errors, []);
});

// Typed in one turn of the page, more keys than the BIOS's buffer holds come
// to the PC at one poll: those without room wait for the program's reads.
test('a burst of keys in one turn reaches getch whole', async t => {
    const base = await serve(t);
    const page = await openPage(await browser(t), base,
                                'checks/key_wait_program.html?VGAPC_BUS=instant');
    await page.waitForFunction(() => document.getElementById('console').textContent.includes('\n'));
    const letters = 'abcdefghijklmnoprstuvwxyz0123456789';  // q ends the program
    await page.evaluate(letters => {
        const screen = document.getElementById('screen');
        for (const letter of letters) {
            const code = /[a-z]/.test(letter) ? `Key${letter.toUpperCase()}` : `Digit${letter}`;
            screen.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true,
                                                                code, key: letter }));
        }
    }, letters + 'q');
    const state = await ended(page);
    assert.equal(state.status, 'ended with status 5');
    assert.deepEqual(keysRead(state.console), [...letters + 'q'].map(c => c.charCodeAt(0)));
    assert.deepEqual(page.errors, []);
});
