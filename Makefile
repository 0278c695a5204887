# make       builds everything (the library, TIRLO, the examples, the guide's programs, pcxtool)
# make run   builds TIRLO and runs it in a window (headless with a recording where there is no display)
# make test  builds everything and runs every test
# make web   builds the programs' web pages into build-web/site (and what their tests need)
# make format puts the C++ sources in the house style (.clang-format; CI checks it)
# The builds are the presets of CMakePresets.json (Ninja); `make test` is the
# workflow preset `default`, as CI runs it. JOBS=N builds and tests N at a time.
BUILD := build
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)

.PHONY: build run test web format clean

build:
	@tools/install-deps run
	cmake --preset programs >/dev/null
	cmake --build --preset programs
	@echo "The programs and tools are in $(abspath $(BUILD))/bin/"

run:
	@tools/install-deps run
	cmake --preset programs >/dev/null
	cmake --build --preset programs --target tirlo
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/bin/tirlo; \
	else \
	  echo "No display (neither X11 nor Wayland): running TIRLO headless, a key pressed after 3 s of its time."; \
	  VGAPC_FRONTEND=headless VGAPC_KEYS=3000:space VGAPC_RECORD=$(BUILD)/tirlo.gif $(BUILD)/bin/tirlo && \
	  echo "Recording: $(abspath $(BUILD))/tirlo.gif"; \
	fi

# Every test, the web pages' too where the web build's packages are there or
# can be installed; the last lines name the tests skipped, why, and the
# command that runs them.
test:
	@tools/install-deps test
	@if tools/install-deps web 2>/dev/null; then \
	  $(MAKE) web || echo "make web failed: the web pages' tests are skipped"; \
	fi
	@rm -f $(BUILD)/test-results.xml
	@cmake --workflow --preset default; status=$$?; \
	  tools/skipped-tests $(BUILD)/test-results.xml; exit $$status

# The web build's own toolchain (emscripten) and folder, and the npm packages
# its tests drive Chromium with, from the committed lock file.
web:
	@tools/install-deps web
	cmake --preset web >/dev/null
	cmake --build --preset web
	@$(MAKE) node_modules/.package-lock.json
	@echo "The pages: $(abspath build-web/site)/index.html; serve them with"
	@echo "  python3 -m http.server --bind 127.0.0.1 --directory build-web/site"

# The npm packages, installed again only when the lock file changes.
node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund --loglevel=error

format:
	@tools/install-deps format
	tools/format

clean:
	rm -rf $(BUILD)
