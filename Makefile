# Quick start: `make run` builds and starts the emulator; `make test` builds and runs every test.
# Both install the Debian packages they need first (through sudo when not root).

MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
SANITIZE_BUILD_DIR ?= build/sanitize
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake -S . -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build run test unit-tests sanitize-tests format format-check deps-build deps-test
.PHONY: deps-firmware package-test firmware-test firmware-size
.PHONY: font-sheet bench idle-cpu fuzz fuzz-smoke deps-web web web-test web-screenshot

all: build

deps-build:
	@scripts/install-dependencies.sh build

deps-test:
	@scripts/install-dependencies.sh test firmware fuzz web

deps-web:
	@scripts/install-dependencies.sh web

deps-firmware:
	@scripts/install-dependencies.sh firmware

build: deps-build
	@$(CMAKE_CONFIGURE) -B $(BUILD_DIR) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/host/display-emulator

# Every test: the whole suite on the normal build, then the unit tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps-test format-check
	@$(CMAKE_CONFIGURE) -B $(BUILD_DIR) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory package-test firmware-test web-test
	@$(MAKE) --no-print-directory sanitize-tests
	@$(MAKE) --no-print-directory fuzz-smoke

# The apps built for the browser with emscripten, one folder each in build/web (index.html,
# index.js, index.wasm); any static file server serves them.
WEB_BUILD_DIR ?= build/web-build
# emscripten 3.1.6's optimiser loads acorn, which Debian installs where this node does not look.
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

web: deps-web
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
		-DBROWSER_APP_OUTPUT_DIRECTORY=$(abspath $(BUILD_DIR))/web >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

# The browser apps in headless Chromium against the desktop's pictures (tests/web).
web-test: web deps-build
	@$(CMAKE_CONFIGURE) -B $(BUILD_DIR) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target display-emulator
	@$(WEB_ENV) BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/web-test.sh

# The screenshot of the page shown in README.md, taken by headless Chromium.
web-screenshot: web
	@cd tests/web && npm ci --no-audit --no-fund --silent
	node tests/web/page_screenshot.mjs $(BUILD_DIR)/web/demo docs/web-page.png

sanitize-tests:
	@$(CMAKE_CONFIGURE) -B $(SANITIZE_BUILD_DIR) -DDISPLAY_EMULATOR_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	@ctest --test-dir $(SANITIZE_BUILD_DIR) --output-on-failure -j $(JOBS) -L unit

# The renderer installed alone (no SFML) into build/package-test/prefix, and a program outside
# the tree (examples/consumer) built against it through CMake and through pkg-config.
package-test: deps-build
	@scripts/package-test.sh

# The renderer cross-compiled for a Cortex-M4 (firmware/), and what the image carries.
firmware-test: deps-firmware
	@scripts/firmware-test.sh

# Flash bytes per operation family and per font; rewrites the table in README.md.
firmware-size: deps-firmware
	@scripts/firmware-size.sh

# The picture of the thirteen built-in fonts shown in README.md, drawn by the renderer itself.
font-sheet: deps-build
	@$(CMAKE_CONFIGURE) -B $(BUILD_DIR) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target font-sheet
	@mkdir -p docs
	./$(BUILD_DIR)/tools/font-sheet docs/font-sheet.png

# The Google Benchmark suite in Release at -O2 (build/bench); prints every figure and the speed
# targets as ratios of one run with a verdict each, and rewrites the table in README.md.
bench:
	@scripts/install-dependencies.sh bench
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
		-DDISPLAY_EMULATOR_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS) --target display_benchmarks
	@python3 benchmarks/report.py build/bench/benchmarks/display_benchmarks README.md

# Processor time of display-emulator idling under Xvfb against a bare SFML loop; rewrites its
# table in README.md.
idle-cpu:
	@scripts/install-dependencies.sh bench
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
		-DDISPLAY_EMULATOR_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS) --target display-emulator bare_sfml_loop
	@benchmarks/idle_cpu.sh build/bench/host/display-emulator build/bench/benchmarks/bare_sfml_loop README.md

format:
	@git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i

# One style for every source: fails, naming the files, when `make format` would change any.
format-check:
	@git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run -Werror

# The libFuzzer targets of fuzz/ (renderer operations and console bytes), built with clang into
# build/fuzz: fuzz-smoke runs each for 30 s (part of make test), fuzz runs both at once for
# FUZZ_SECONDS (default 1800) with two workers each.
fuzz-smoke:
	@scripts/install-dependencies.sh fuzz
	@fuzz/run.sh smoke

fuzz:
	@scripts/install-dependencies.sh fuzz
	@fuzz/run.sh long $(FUZZ_SECONDS)
