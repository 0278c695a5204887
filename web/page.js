// The page of one program of the emulated PC. The program's script, loaded
// here in the build the browser runs (cmake/web.cmake: with promise
// integration, or the asyncify fallback), defines createProgram, which
// makes its module; this starts it with the VGAPC_*
// settings of the page's address as its environment, hands it the hooks it
// paints and writes through (Module.page, used by the front end in
// platform/frontends/web.cpp), and says when it ends and with what status.
// The canvas has the picture's own pixels (720 x 400 in text mode) and is
// shown in the 4:3 area of the largest whole multiple of 640 x 480 that fits,
// as a monitor shows every mode in one area; where the picture is not a
// whole multiple of it, each of its pixels is the nearest of the canvas's.
// On the page of pcxtool show the program starts with the PCX file the
// visitor chooses or drops on the screen's box, and anew with each next one.
'use strict';

(() => {
    const areaWidth = 640, areaHeight = 480;
    const body = document.body;
    const canvas = document.getElementById('screen');
    const box = document.getElementById('screen-box');
    const statusLine = document.getElementById('status');
    const message = document.getElementById('message');
    const consoleText = document.getElementById('console');
    const chooser = document.getElementById('file');
    const dropArea = document.getElementById('drop-area');
    const context = canvas.getContext('2d', { alpha: false });

    // Whole device pixels for every pixel of the 640 x 480 area: the scale counts them.
    function fit() {
        const ratio = window.devicePixelRatio || 1;
        const scale = Math.max(1, Math.floor(Math.min(box.clientWidth * ratio / areaWidth,
                                                      box.clientHeight * ratio / areaHeight)));
        canvas.style.width = `${areaWidth * scale / ratio}px`;
        canvas.style.height = `${areaHeight * scale / ratio}px`;
    }

    function resize(width, height) {
        canvas.width = width;
        canvas.height = height;
        canvas.dataset.size = `${width}x${height}`;
    }
    window.addEventListener('resize', fit);
    fit();
    const inspector = createInspector(fit);
    window.pageInspector = inspector;  // for those who look: the snapshot shown

    // Promise integration suspends the module's stack at a wait (the import
    // pageSleep returns a promise) and makes main return a promise of its
    // status; the fallback's asyncify does the same by itself.
    const promiseIntegration = typeof WebAssembly.Suspending === 'function' &&
                               typeof WebAssembly.promising === 'function';
    const moduleName = body.dataset.program + (promiseIntegration ? '' : '.asyncify');
    body.dataset.module = moduleName;  // for those who look: the build loaded
    const programLoaded = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = `${moduleName}.js`;
        script.onload = resolve;
        script.onerror = () => reject(new Error(`${script.src} did not load`));
        body.append(script);
    });

    function instantiateSuspending(imports, receive) {
        imports.env.pageSleep = new WebAssembly.Suspending(imports.env.pageSleep);
        fetch(`${moduleName}.wasm`).then(response => response.arrayBuffer())
            .then(bytes => WebAssembly.instantiate(bytes, imports))
            .then(({ instance, module }) => receive({ exports: { ...instance.exports,
                main: WebAssembly.promising(instance.exports.main) } }, module),
                  error => { statusLine.textContent = `stopped: ${error}`; });
        return {};
    }

    // The settings of the page's address: its VGAPC_ names in their order,
    // as often as it gives them (the module refuses one given twice), and the
    // environment they make.
    function settings() {
        const names = [], environment = {};
        for (const [name, value] of new URLSearchParams(location.search)) {
            if (!name.startsWith('VGAPC_')) continue;
            names.push(name);
            environment[name] = value;
        }
        return { names, environment };
    }

    // The emulated screen before the program shows anything: black.
    function clearScreen() {
        resize(areaWidth, areaHeight);
        context.fillStyle = 'black';
        context.fillRect(0, 0, canvas.width, canvas.height);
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
        // The canvas's pixels as the module keeps them, painted from its
        // memory; made again when that memory grows or the picture moves.
        // The frames presented are painted at the browser's next animation
        // frame, the lines that changed since the last painted, with the
        // latest frame's counts: the browser shows one picture a frame.
        let picture = null, shown = null, painting = 0;
        function paint() {
            painting = 0;
            if (!shown) return;
            const { module, pixels, width, height, firstLine, lastLine } = shown;
            const memory = module.HEAPU8.buffer;
            if (!picture || picture.data.buffer !== memory || picture.pixels !== pixels ||
                picture.width !== width || picture.height !== height) {
                picture = new ImageData(new Uint8ClampedArray(memory, pixels, width * height * 4),
                                        width, height);
                picture.pixels = pixels;
            }
            context.putImageData(picture, 0, 0, 0, firstLine, width, lastLine - firstLine);
            canvas.dataset.ms = shown.ms;
            canvas.dataset.frames = shown.frames;
            canvas.dataset.images = shown.images;
            shown = null;
        }
        const { names, environment } = settings();
        const page = {
            settingNames: names,
            stopAsked: false,
            inspector,
            present(module, pixels, width, height, firstLine, lastLine, ms, frames, images) {
                if (shown) {
                    firstLine = Math.min(firstLine, shown.firstLine);
                    lastLine = Math.max(lastLine, shown.lastLine);
                }
                shown = { module, pixels, width, height, firstLine, lastLine, ms, frames, images };
                if (!painting) painting = requestAnimationFrame(paint);
            },
            // A new size clears the canvas; the next frame is painted whole.
            resize(width, height) {
                shown = null;
                resize(width, height);
            },
            console(text) { consoleText.append(text); },
        };
        // The last frame is painted when the program ends.
        const showLast = () => {
            cancelAnimationFrame(painting);
            paint();
        };
        const ended = createProgram({
            instantiateWasm: promiseIntegration ? instantiateSuspending : undefined,
            noInitialRun: true,
            thisProgram: body.dataset.command,
            page,
            print: line => consoleText.append(line + '\n'),
            printErr: line => message.append(line + '\n'),
            onAbort: what => { statusLine.textContent = `stopped: ${what}`; },
            preRun: [module => {
                Object.assign(module.ENV, environment);
                for (const file of files) module.FS.writeFile(file.name, file.bytes);
            }],
        }).then(module => promiseIntegration
                    ? module._main(...commandLine(module, args))
                    : module.ccall('main', 'number', ['number', 'number'],
                                   commandLine(module, args), { async: true }))
            .then(status => {
                showLast();
                statusLine.textContent = `ended with status ${status}`;
            }, error => {
                showLast();
                statusLine.textContent = `stopped: ${error}`;
            });
        running = { page, ended };
        canvas.focus();
    }

    // A new picture for pcxtool show: the program showing one ends first.
    async function show(file) {
        dropArea.hidden = true;
        const bytes = new Uint8Array(await file.arrayBuffer());
        if (running) {
            running.page.stopAsked = true;
            await running.ended;
        }
        start([file.name], [{ name: file.name, bytes }]);
    }

    // The pages of the other programs start at once; pcxtool show's with
    // each file chosen or dropped. The chooser forgets its file, so that the
    // same one chosen again is a change and starts again.
    function offerFiles() {
        clearScreen();
        statusLine.textContent = 'waiting for a PCX file';
        chooser.addEventListener('change', () => {
            const file = chooser.files[0];
            chooser.value = '';
            if (file) show(file);
        });
        box.addEventListener('dragover', event => {
            event.preventDefault();
            box.classList.add('dragging');
        });
        box.addEventListener('dragleave', () => box.classList.remove('dragging'));
        box.addEventListener('drop', event => {
            event.preventDefault();
            box.classList.remove('dragging');
            if (event.dataTransfer.files.length) show(event.dataTransfer.files[0]);
        });
    }

    programLoaded.then(() => (chooser ? offerFiles() : start()),
                       error => { statusLine.textContent = `stopped: ${error.message}`; });
})();

// The right button is the PC's, not the browser's menu's.
document.getElementById('screen').addEventListener('contextmenu', event => event.preventDefault());
