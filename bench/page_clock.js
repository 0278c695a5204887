// The page's clock in web_vs_native.mjs, put in before the page's own
// scripts: every timer fires as soon as the page has nothing else to do,
// the clock moved on to its time at once, so that a run on the virtual pace
// takes the page's own work and no waiting. Timers fire one at a time, in
// the order of their times, each from a microtask; performance.now and
// Date.now read this clock, and animation frames come at a display's pace
// on it. The real clock times the run, from the status line's "running" to
// its "ended ...", and hands the seconds to the benchmark (benchRunEnded).
(() => {
    const realNow = performance.now.bind(performance);
    let now = 0, nextId = 1, startedAt = null, ended = false;
    const timers = new Map();

    function fireFirst() {
        let first = null;
        for (const timer of timers.values())
            if (!first || timer.at < first.at || (timer.at === first.at && timer.id < first.id))
                first = timer;
        if (!first) return;
        timers.delete(first.id);
        now = Math.max(now, first.at);
        first.fire();
    }

    window.setTimeout = (callback, ms = 0, ...args) => {
        const id = nextId++;
        timers.set(id, { id, at: now + Math.max(0, Number(ms) || 0), fire: () => callback(...args) });
        queueMicrotask(fireFirst);
        return id;
    };
    window.clearTimeout = id => timers.delete(id);
    // The display's frames, sixty a second of this clock: a real page paints
    // at each, and this clock runs the whole run in one task, between whose
    // turns the browser's own animation frames never come.
    const displayFrameMs = 1000 / 60;
    window.requestAnimationFrame = callback => {
        const at = (Math.floor(now / displayFrameMs) + 1) * displayFrameMs;
        return window.setTimeout(() => callback(at), at - now);
    };
    window.cancelAnimationFrame = window.clearTimeout;
    performance.now = () => now;
    Date.now = () => now;

    new MutationObserver(() => {
        const status = document.getElementById('status')?.textContent ?? '';
        if (status === 'running' && startedAt === null) startedAt = realNow();
        if (status.startsWith('ended') && startedAt !== null && !ended) {
            ended = true;
            window.benchRunEnded((realNow() - startedAt) / 1000, status);
        }
    }).observe(document, { childList: true, characterData: true, subtree: true });
})();
