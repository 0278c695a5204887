// The inspector panel of a program's page: what the program's module hands
// it at each frame's end while it is open, the snapshot as bytes, read out by
// the pages' reader of snapshots (snapshot_reader.js, a module of its own,
// loaded when the panel first opens) into its JSON, with the registers
// decoded into their texts, and display memory as pictures, laid out beside
// the screen; and the visitor's pause, step and resume handed back to the
// program's module. It decodes nothing itself.
'use strict';

function createInspector(onToggle) {
    const panel = document.getElementById('inspector');
    const content = document.getElementById('inspection');
    const clock = document.getElementById('clock');
    const button = document.getElementById('inspector-button');
    const pauseCommand = 1, stepCommand = 2, resumeCommand = 3;
    const inspector = { open: false, commands: [], shown: null };

    function element(tag, text, className) {
        const e = document.createElement(tag);
        if (text !== undefined) e.textContent = text;
        if (className) e.className = className;
        return e;
    }
    const hex = (value, digits = 2) => '0x' + value.toString(16).toUpperCase().padStart(digits, '0');
    function heading(text) { content.append(element('h2', text)); }
    function table(rows) {
        const t = element('table');
        for (const { cells, changed } of rows) {
            const tr = element('tr', undefined, changed ? 'changed' : '');
            for (const cell of cells) {
                const td = element('td');
                td.append(cell);
                tr.append(td);
            }
            t.append(tr);
        }
        content.append(t);
    }
    function swatch(rgb) {
        const s = element('span', undefined, 'swatch');
        s.style.background = rgb;
        s.title = rgb;
        return s;
    }
    // The pictures of display memory, made once and drawn anew each time:
    // canvases made afresh at every snapshot cost the page more than all the rest.
    const pictures = new Map();
    function picture(bytes, width, height, label) {
        let canvas = pictures.get(label);
        if (!canvas) {
            canvas = element('canvas');
            canvas.setAttribute('aria-label', label);
            pictures.set(label, canvas);
        }
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
        const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
        canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
        return canvas;
    }

    function showUnits(s) {
        for (const [key, title, prefix] of [['miscOutput', 'Miscellaneous Output', ''],
                                            ['sequencer', 'Sequencer', 'SR'],
                                            ['graphics', 'Graphics Controller', 'GC'],
                                            ['attribute', 'Attribute Controller', 'AR'],
                                            ['crtc', 'CRT controller', 'CR']]) {
            const unit = s[key];
            let about = unit.index === undefined ? '' : `, index ${hex(unit.index)}`;
            if (unit.flipFlop) about += `, the next write to 0x3C0 is ${unit.flipFlop}`;
            heading(title + about);
            table(unit.registers.map(r => ({
                cells: [prefix ? `${prefix} ${hex(r.index)}` : '', r.name, hex(r.value), r.text],
                changed: r.changed })));
        }
    }

    function showColours(s) {
        heading(`Palette → DAC, PEL mask ${hex(s.dac.pelMask)}`);
        table(s.palette.map(p => ({
            cells: [`colour ${p.colour}`, `register ${hex(p.register)}`, `DAC ${p.dacIndex}`,
                    swatch(p.rgb), p.rgb],
            changed: s.dac.changed.includes(p.dacIndex) })));
        heading('The 256 DAC colours');
        const grid = element('canvas');
        grid.width = grid.height = 16 * 12;
        grid.id = 'dac-colours';
        const g = grid.getContext('2d');
        s.dac.rgb.forEach((rgb, i) => {
            g.fillStyle = rgb;
            g.fillRect((i % 16) * 12, Math.floor(i / 16) * 12, 11, 11);
        });
        content.append(grid);
    }

    function showMemory(colour, width, height, planes, planeWidth, planeHeight) {
        heading('Display memory: the colour picture, the visible area (yellow), the split ' +
                '(cyan), the cursor (magenta)');
        content.append(picture(colour, width, height, 'display memory in colour'));
        heading('Planes 0-3');
        const grid = element('div', undefined, 'planes');
        const size = planeWidth * planeHeight * 4;
        for (let p = 0; p < 4; ++p)
            grid.append(picture(planes.subarray(p * size, (p + 1) * size), planeWidth,
                                planeHeight, `plane ${p}`));
        content.append(grid);
    }

    function showServices(s) {
        const b = s.biosData, m = s.mouse;
        heading('BIOS data area');
        table([['mode', hex(b.videoMode)], ['columns', b.columns], ['page size', b.pageSize],
               ['active page', b.activePage], ['CRTC port', hex(b.crtcPort, 3)],
               ['rows', b.rowsMinusOne + 1], ['character height', b.characterHeight],
               ['timer ticks', b.timerTicks]].map(cells => ({ cells })));
        heading(`Keyboard buffer: ${s.keyboard.buffer.length} of ${s.keyboard.capacity}`);
        table(s.keyboard.buffer.map(k => ({ cells: [hex(k.scanCode), hex(k.ascii)] })));
        heading('Mouse driver');
        table([['installed', String(m.installed)], ['position', `${m.x}, ${m.y}`],
               ['buttons', m.buttons], ['cursor level', m.cursorLevel],
               ['range', `${m.range.minX}-${m.range.maxX} x ${m.range.minY}-${m.range.maxY}`]]
            .map(cells => ({ cells })));
    }

    function showWrites(s) {
        heading(`Port writes since the frame before: ${s.portWrites.length}; display memory ` +
                `${s.displayMemory.reads} reads, ${s.displayMemory.writes} writes`);
        const list = element('div', undefined, 'writes');
        const rows = s.portWrites.map(w =>
            `${(w.ns / 1e6).toFixed(4).padStart(12)} ms  line ${String(w.line).padStart(3)} ` +
            `dot ${String(w.dot).padStart(3)}  ${hex(w.port, 3)} ← ${hex(w.value)}  ${w.register}`);
        list.append(element('pre', rows.join('\n')));
        content.append(list);
    }

    // The reader, once loaded, from the family of modules the page loaded the
    // program's from; the latest snapshot waits for it. While the clock runs
    // the panel asks for a snapshot at most every runningEveryMs: laid out
    // anew at the frames' rate, it would take the page's whole time. Paused,
    // each step's frame comes.
    const runningEveryMs = 200;
    let reader = null, loading = false, waiting = null, tookAtMs = -Infinity;
    let paused = false;
    function loadReader() {
        loading = true;
        const name = 'snapshot_reader' +
            (document.body.dataset.module.endsWith('.asyncify') ? '.asyncify' : '');
        const script = element('script');
        script.src = `${name}.js`;
        script.onload = () => createSnapshotReader().then(module => {
            reader = module;
            showWaiting();
        });
        script.onerror = () => { clock.textContent = `${script.src} did not load`; };
        document.body.append(script);
    }
    function showWaiting() {
        if (!reader || !waiting) return;
        const bytes = waiting;
        waiting = null;
        const at = reader._malloc(bytes.length);
        reader.HEAPU8.set(bytes, at);
        const read = reader._readSnapshot(at, bytes.length);
        reader._free(at);
        if (!read) return;
        const heap = reader.HEAPU8;
        const bytesAt = (pointer, length) => heap.subarray(pointer, pointer + length);
        const json = bytesAt(reader._readingJson(), reader._readingJsonLength());
        const width = reader._readingWidth(), height = reader._readingHeight();
        const planeWidth = reader._readingPlaneWidth(), planeHeight = reader._readingPlaneHeight();
        inspector.show(JSON.parse(new TextDecoder().decode(json)),
                       bytesAt(reader._readingColour(), width * height * 4), width, height,
                       bytesAt(reader._readingPlanes(), 4 * planeWidth * planeHeight * 4),
                       planeWidth, planeHeight);
    }
    inspector.wants = () => paused || performance.now() >= tookAtMs + runningEveryMs;
    inspector.take = bytes => {
        tookAtMs = performance.now();
        waiting = bytes;
        if (reader) showWaiting();
        else if (!loading) loadReader();
    };

    inspector.show = (s, colour, width, height, planes, planeWidth, planeHeight) => {
        inspector.shown = s;
        panel.dataset.frame = s.frame;
        clock.textContent = `frame ${s.frame}, ${s.ms.toFixed(3)} ms, beam at line ` +
            `${s.beam.line} dot ${s.beam.dot}; start ${hex(s.latched.startAddress, 4)}, ` +
            `panning ${s.latched.pixelPanning}, ${s.picture.width} x ${s.picture.height} at ` +
            `${s.picture.frameHz.toFixed(2)} Hz`;
        content.replaceChildren();
        showUnits(s);
        showColours(s);
        showMemory(colour, width, height, planes, planeWidth, planeHeight);
        showWrites(s);
        showServices(s);
    };

    function toggle() {
        inspector.open = !inspector.open;
        panel.hidden = !inspector.open;
        button.setAttribute('aria-pressed', String(inspector.open));
        onToggle();
    }
    button.addEventListener('click', toggle);
    // The clock as the visitor left it: Ctrl+F11 pauses or resumes it.
    function command(c) {
        paused = c !== resumeCommand;
        inspector.commands.push(c);
    }
    document.getElementById('pause').addEventListener('click', () => command(pauseCommand));
    document.getElementById('step').addEventListener('click', () => command(stepCommand));
    document.getElementById('resume').addEventListener('click', () => command(resumeCommand));
    // The window's keys: Ctrl+F12 the panel, Ctrl+F11 pause and resume, Ctrl+F10 a step
    // while the panel is open or the clock paused (else it is the program's, as the
    // BIOS gives Ctrl+F10 to every program); with Alt they are the desktop's.
    document.addEventListener('keydown', event => {
        if (!event.ctrlKey || event.altKey || event.metaKey) return;
        if (event.code === 'F12') toggle();
        else if (event.code === 'F11') command(paused ? resumeCommand : pauseCommand);
        else if (event.code === 'F10' && (inspector.open || paused)) command(stepCommand);
        else return;
        event.preventDefault();
        event.stopImmediatePropagation();
    }, true);
    return inspector;
}
