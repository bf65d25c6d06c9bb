# Quick start: `make run` builds and starts the emulator; `make test` builds and runs every test.
# Both install the Debian packages they need first (through sudo when not root).

MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
SANITIZE_BUILD_DIR ?= build/sanitize
JOBS ?= $(shell nproc)
# Every configure below is a preset of CMakePresets.json, in the folder given here (so that
# BUILD_DIR=... moves it), with CMAKE_ARGS added: $(call configure,PRESET,FOLDER).
CMAKE_ARGS ?=
configure = cmake --preset $(1) -B $(2) $(CMAKE_ARGS) >/dev/null

.PHONY: all build run install test unit-tests sanitize-tests format format-check docs-check
.PHONY: deps-run deps-build deps-test deps-firmware package-test subproject-test run-test
.PHONY: headless-test firmware-test firmware-size
.PHONY: firmware-bench device-test device-check font-sheet font-comparison dither-sheet demo-gif
.PHONY: example-pictures
.PHONY: bench idle-cpu fuzz fuzz-smoke deps-web web web-test web-screenshot

all: build

deps-run:
	@scripts/install-dependencies.sh run

deps-build:
	@scripts/install-dependencies.sh build

deps-test:
	@scripts/install-dependencies.sh test firmware fuzz web

deps-web:
	@scripts/install-dependencies.sh web

deps-firmware:
	@scripts/install-dependencies.sh firmware

# Everything, the tests included.
build: deps-build
	@$(call configure,default,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program: the build is configured without the tests, so GoogleTest is not needed.
run: deps-run
	@$(call configure,run,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target display-emulator
	./$(BUILD_DIR)/host/display-emulator

# The workbench into PREFIX (default /usr/local): display-emulator, font-import, font-export and
# image-import in PREFIX/bin, the renderer and the emulator libraries with their headers, CMake
# package and pkg-config file. Nothing installed refers to this tree, and the prefix may be moved.
PREFIX ?= /usr/local
install: deps-run
	@$(call configure,run,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip

# Every test: the whole suite on the normal build, then the unit tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps-test format-check docs-check
	@$(call configure,default,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory package-test subproject-test run-test headless-test \
		firmware-test device-test web-test
	@$(MAKE) --no-print-directory sanitize-tests
	@$(MAKE) --no-print-directory fuzz-smoke

# The apps built for the browser with emscripten, one folder each in build/web (index.html,
# index.js, index.wasm); any static file server serves them.
WEB_BUILD_DIR ?= build/web-build
# emscripten 3.1.6's optimiser loads acorn, which Debian installs where this node does not look.
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

# The examples draw in the fonts that come with the renderer, imported by the desktop build.
web: deps-web deps-build
	@$(call configure,default,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lowlevelrenderer_bundled_fonts
	@$(WEB_ENV) emcmake cmake --preset web -B $(WEB_BUILD_DIR) \
		-DBROWSER_APP_OUTPUT_DIRECTORY=$(abspath $(BUILD_DIR))/web \
		-DBUNDLED_FONTS_DIR=$(abspath $(BUILD_DIR))/tools/bundled_fonts/generated >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

# The browser apps in headless Chromium against the desktop's pictures (tests/web).
web-test: web deps-build
	@$(call configure,default,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target display-emulator \
		weather_station_for_tests shelf_label_for_tests rotated_label_for_tests
	@$(WEB_ENV) BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/web-test.sh

# The screenshot of the page shown in docs/browser.md, taken by headless Chromium.
web-screenshot: web
	@cd tests/web && npm ci --no-audit --no-fund --silent
	node tests/web/page_screenshot.mjs $(BUILD_DIR)/web/demo docs/web-page.png

sanitize-tests:
	@$(call configure,sanitize,$(SANITIZE_BUILD_DIR))
	@cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	@ctest --test-dir $(SANITIZE_BUILD_DIR) --output-on-failure -j $(JOBS) -L unit

# The renderer installed alone (no SFML), and a program outside the tree (examples/consumer)
# built against it through CMake and through pkg-config; then make install into a fresh prefix,
# which is moved, and with the source tree out of sight the README's app (examples/hello) and the
# weather station built against it and run by its display-emulator, and a project whose build
# runs its font-export, font-import and image-import (scripts/package-test.sh).
package-test:
	@scripts/install-dependencies.sh package run
	@JOBS=$(JOBS) scripts/package-test.sh

# This project inside a throwaway parent project (add_subdirectory) that has a target called
# renderer of its own: only the library is built, with no SFML, GoogleTest or tests of ours.
subproject-test:
	@scripts/install-dependencies.sh package
	@JOBS=$(JOBS) scripts/subproject-test.sh

# The build without a window (-DDISPLAY_EMULATOR_WINDOW=OFF), kept from finding SFML, X11 and GL
# (build/headless-test): display-emulator and the tools link none of them, and headless runs
# save, read and check their pictures.
headless-test: deps-build
	@JOBS=$(JOBS) scripts/headless-test.sh

# make run on a machine without GoogleTest and without an X display (build/run-test): it builds
# the program alone and starts it.
run-test: deps-run
	@scripts/run-test.sh

# The renderer cross-compiled for a Cortex-M4 (firmware/), and what the image carries.
firmware-test: deps-firmware
	@JOBS=$(JOBS) scripts/firmware-test.sh

# The renderer on an emulated Cortex-M4 (QEMU's mps2-an386, with the FPU and with soft float)
# against the desktop: a render battery and the demonstration's frame, byte for byte.
# device-check runs a larger battery and every arc of radius 0 to 150 against every degree.
device-test: deps-firmware
	@BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/device-check.sh

device-check: deps-firmware
	@BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/device-check.sh --large

# Flash bytes per operation family and per font; rewrites the table in docs/firmware.md.
firmware-size: deps-firmware
	@JOBS=$(JOBS) scripts/firmware-size.sh

# Exact instruction counts of single operations and of the demonstration scene on an emulated
# Cortex-M4 (QEMU with -icount), hard and soft float, -O2 and -Os; prints the table and rewrites
# it in docs/firmware.md.
firmware-bench: deps-firmware deps-build
	@JOBS=$(JOBS) scripts/firmware-bench.sh

# The pictures of the examples in docs/text.md and README.md: the shelf label and the weather
# station after their golden commands, run headless with the e-paper look.
example-pictures: deps-build
	@$(call configure,default,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target shelf_label_for_tests weather_station_for_tests
	@mkdir -p docs
	./$(BUILD_DIR)/tests/examples/shelf_label_for_tests --headless --ticks 3 \
		--input examples/shelf_label/golden/commands.txt --scale 2 --look epaper --save-look \
		--save docs/shelf-label.png >/dev/null
	./$(BUILD_DIR)/tests/examples/weather_station_for_tests --headless --ticks 3 \
		--input examples/weather_station/golden/commands.txt --scale 1 --look epaper --save-look \
		--save docs/weather-station.png >/dev/null

# The picture of the thirteen built-in fonts in docs/fonts-and-images.md, drawn by the renderer.
font-sheet: deps-run
	@$(call configure,run,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target font-sheet
	@mkdir -p docs
	./$(BUILD_DIR)/tools/font-sheet docs/font-sheet.png

# The grey picture of docs/fonts-and-images.md and its three one-bit conversions.
dither-sheet: deps-run
	@$(call configure,run,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target dither-sheet
	@mkdir -p docs
	./$(BUILD_DIR)/tools/dither-sheet docs/dither-sheet.png docs/sphere.png

# The animation in docs/emulator.md: 18 refreshes of the demonstration (the inverted picture among
# them) with a line typed in, recorded headless.
demo-gif: deps-run
	@$(call configure,run,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target display-emulator
	@mkdir -p docs
	printf 'hello, panel' | ./$(BUILD_DIR)/host/display-emulator --headless --ticks 18 --input - \
		--record docs/demo.gif

# The picture in docs/fonts-and-images.md of an X11 font imported by font-import beside a
# built-in font: the build imports Debian's 5x7 (xfonts-base, from the test packages) and
# compiles it in.
font-comparison:
	@scripts/install-dependencies.sh build test
	@$(call configure,default,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target font-comparison
	@mkdir -p docs
	./$(BUILD_DIR)/tools/font-comparison docs/imported-font.png

# The Google Benchmark suite in Release at -O2 (build/bench); prints every figure and the speed
# targets as ratios of one run with a verdict each, and rewrites the table in docs/performance.md.
bench:
	@scripts/install-dependencies.sh bench
	@$(call configure,bench,build/bench)
	@cmake --build build/bench -j $(JOBS) --target display_benchmarks
	@python3 benchmarks/report.py build/bench/benchmarks/display_benchmarks docs/performance.md

# Processor time of display-emulator idling under Xvfb against a bare SFML loop; rewrites its
# table in docs/performance.md.
idle-cpu:
	@scripts/install-dependencies.sh bench
	@$(call configure,bench,build/bench)
	@cmake --build build/bench -j $(JOBS) --target display-emulator bare_sfml_loop
	@benchmarks/idle_cpu.sh build/bench/host/display-emulator build/bench/benchmarks/bare_sfml_loop \
		docs/performance.md

# Every relative link of README.md and docs/ resolves, each measured block stands once in the
# page its report writes, and the README stays short.
docs-check:
	@scripts/docs-check.py

format:
	@git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i

# One style for every source: fails, naming the files, when `make format` would change any.
format-check:
	@git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run -Werror

# The libFuzzer targets of fuzz/ (renderer operations, console bytes, and every reader of a
# user's file: fonts, pictures, golden checks, the command line), built by the main CMake build
# with clang and DISPLAY_EMULATOR_FUZZERS=ON in build/fuzz/cmake: all run at once, each in a
# process of its own; fuzz-smoke for 30 s each (part of make test), fuzz for FUZZ_SECONDS
# (default 1800) with FUZZ_WORKERS workers each (default 1).
fuzz-smoke:
	@scripts/install-dependencies.sh fuzz
	@JOBS=$(JOBS) fuzz/run.sh smoke

fuzz:
	@scripts/install-dependencies.sh fuzz
	@JOBS=$(JOBS) fuzz/run.sh long $(FUZZ_SECONDS)

# The options block of docs/emulator.md, written from the emulator's table of options (the test
# options_doc_tests compares them).
.PHONY: options-doc
options-doc: deps-build
	@$(call configure,default,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target options-doc
	@$(BUILD_DIR)/host/options-doc | scripts/readme-block.py docs/emulator.md options
