// The page of one program of the emulated PC. The program's script defines
// createProgram, which makes its module; this starts it with the VGAPC_*
// settings of the page's address as its environment, hands it the hooks it
// paints and writes through (Module.page, used by the front end in
// platform/frontends/web.cpp), and says when it ends and with what status.
// The canvas is shown at the largest whole multiple of 640 x 480 that fits.
// On the page of pcxtool show the program starts with the PCX file the
// visitor chooses or drops on the screen, and anew with each next one.
'use strict';

(() => {
    const width = 640, height = 480, bytesPerLine = width * 4;
    const body = document.body;
    const canvas = document.getElementById('screen');
    const box = document.getElementById('screen-box');
    const statusLine = document.getElementById('status');
    const message = document.getElementById('message');
    const consoleText = document.getElementById('console');
    const chooser = document.getElementById('file');
    const context = canvas.getContext('2d', { alpha: false });
    const picture = context.createImageData(width, height);

    // Whole device pixels for every emulated pixel: the scale counts them.
    function fit() {
        const ratio = window.devicePixelRatio || 1;
        const scale = Math.max(1, Math.floor(Math.min(box.clientWidth * ratio / width,
                                                      box.clientHeight * ratio / height)));
        canvas.style.width = `${width * scale / ratio}px`;
        canvas.style.height = `${height * scale / ratio}px`;
    }
    window.addEventListener('resize', fit);
    fit();
    const inspector = createInspector(fit);
    window.pageInspector = inspector;  // for those who look: the snapshot shown

    function settings() {
        const environment = {};
        for (const [name, value] of new URLSearchParams(location.search))
            if (name.startsWith('VGAPC_')) environment[name] = value;
        return environment;
    }

    // The emulated screen before the program shows anything: black.
    function clearScreen() {
        picture.data.fill(0);
        for (let i = 3; i < picture.data.length; i += 4) picture.data[i] = 255;
        context.putImageData(picture, 0, 0);
        delete canvas.dataset.frames;
        delete canvas.dataset.ms;
        delete canvas.dataset.images;
    }

    // main(argc, argv) with the program's name first, as a command line gives it.
    function commandLine(module, args) {
        const words = [body.dataset.command, ...args];
        const argv = module._malloc(4 * (words.length + 1));
        words.forEach((word, i) => {
            module.HEAPU32[(argv >> 2) + i] = module.allocateUTF8(word);
        });
        module.HEAPU32[(argv >> 2) + words.length] = 0;
        return [words.length, argv];
    }

    let running = null;  // the program's hooks and the promise of its end

    function start(args = [], files = []) {
        clearScreen();
        message.textContent = '';
        consoleText.textContent = '';
        statusLine.textContent = 'running';
        const page = {
            stopAsked: false,
            inspector,
            paint(bytes, firstLine, lastLine) {
                picture.data.set(bytes, firstLine * bytesPerLine);
                context.putImageData(picture, 0, 0, 0, firstLine, width, lastLine - firstLine);
            },
            console(text) { consoleText.append(text); },
            // The run's counts, as VGAPC_STATS writes them on the host.
            frame(ms, frames, images) {
                canvas.dataset.ms = ms;
                canvas.dataset.frames = frames;
                canvas.dataset.images = images;
            },
        };
        const ended = createProgram({
            noInitialRun: true,
            thisProgram: body.dataset.command,
            page,
            print: line => consoleText.append(line + '\n'),
            printErr: line => message.append(line + '\n'),
            onAbort: what => { statusLine.textContent = `stopped: ${what}`; },
            preRun: [module => {
                Object.assign(module.ENV, settings());
                for (const file of files) module.FS.writeFile(file.name, file.bytes);
            }],
        }).then(module => module.ccall('main', 'number', ['number', 'number'],
                                       commandLine(module, args), { async: true }))
            .then(status => { statusLine.textContent = `ended with status ${status}`; },
                  error => { statusLine.textContent = `stopped: ${error}`; });
        running = { page, ended };
        canvas.focus();
    }

    // A new picture for pcxtool show: the program showing one ends first.
    async function show(file) {
        const bytes = new Uint8Array(await file.arrayBuffer());
        if (running) {
            running.page.stopAsked = true;
            await running.ended;
        }
        start([file.name], [{ name: file.name, bytes }]);
    }

    if (!chooser) {
        start();
        return;
    }
    clearScreen();
    statusLine.textContent = 'choose a PCX file';
    chooser.addEventListener('change', () => { if (chooser.files.length) show(chooser.files[0]); });
    canvas.addEventListener('dragover', event => event.preventDefault());
    canvas.addEventListener('drop', event => {
        event.preventDefault();
        if (event.dataTransfer.files.length) show(event.dataTransfer.files[0]);
    });
})();

// The right button is the PC's, not the browser's menu's.
document.getElementById('screen').addEventListener('contextmenu', event => event.preventDefault());
