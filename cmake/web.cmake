# The WebAssembly build (the `web` preset, emscripten's toolchain): the
# programs as web pages (web/). Every DOS program is linked as a module whose
# main the page calls (web/page.js) with the page's settings as its
# environment: the program blocks in the PC's calls as on the host, and
# each wait is the page's turn (pageSleep), so that it paints and takes
# input; main's result reaches the page when it returns. C++ exceptions end
# a run (ProgramStopped) and carry pcxtool's refusals. No threads: those
# would need a server that sends cross-origin isolation headers.
#
# Each module is built twice, and the page loads the one the browser runs:
#  - for promise integration (JSPI), where the browser suspends the module's
#    stack at a wait: WebAssembly's own exceptions, 128-bit SIMD and bulk
#    memory, which every browser with promise integration has. The loops
#    that gain by SIMD are written with it (the scan-out, movePic's blocks,
#    the canvas's pixels); the loop vectorizer's copies of the others would
#    cost the module more bytes than they save time;
#  - the fallback (GRLIBPCX_WEB_FALLBACK, made by web/CMakeLists.txt in
#    fallback/ of this build): asyncify, which instruments every function on
#    the way to a wait so that it unwinds the stack and rewinds it, with the
#    exceptions done in JavaScript (asyncify cannot unwind through
#    WebAssembly's own), in WebAssembly 1.0 for any browser.
# Optimised at -O3, which renames the module's imports and exports unless the
# module links emscripten's library of exports by name (-lexports.js): the
# page's loader finds pageSleep and main by their names. The allocator is
# emmalloc, which takes a third of dlmalloc's code; the programs allocate
# their buffers and little else. A program's main
# runs once and never returns, so the browser keeps it in its first,
# unoptimised code: binaryen inlines into it only small functions of one
# caller, and the platform's calls stay calls, optimised as they grow hot.
# For the same reason only the emulated PC's hot path and the library are
# optimised at link time (web/CMakeLists.txt), not the programs' own sources,
# into which it would inline them.
option(GRLIBPCX_WEB_FALLBACK "Build the asyncify fallback of the web pages' modules" OFF)
set(grlibpcx_web_inlining -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=100)
if(GRLIBPCX_WEB_FALLBACK)
  add_compile_options(-fexceptions -fno-rtti)
  set(grlibpcx_web_suspension -fexceptions -sASYNCIFY -sASYNCIFY_IMPORTS=pageSleep)
else()
  add_compile_options(-fwasm-exceptions -fno-rtti -msimd128 -mbulk-memory -fno-vectorize)
  set(grlibpcx_web_suspension -fwasm-exceptions -msimd128 -mbulk-memory)
endif()
set(GRLIBPCX_WEB_LINK_OPTIONS
  ${grlibpcx_web_suspension} -O3 -flto -lexports.js -sMALLOC=emmalloc ${grlibpcx_web_inlining} -sMODULARIZE=1
  -sEXPORT_NAME=createProgram -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc)
