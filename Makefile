# The README's commands: `make play` and `make test`, and their friends.
.PHONY: play test build release debug clang lint bench soak fuzz balance deps game-deps clean web web-serve web-test

ASAN_OPTIONS ?= detect_leaks=1
export ASAN_OPTIONS

deps:
	@scripts/install-deps

game-deps:
	@scripts/install-deps game

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug

build: release

# Only the game: its packages and the gondola target of the release tree, then the window.
play: game-deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target gondola
	build/release/gondola

# The release tree again with clang: both compilers build the tree without a warning.
clang: deps
	cmake --preset clang >/dev/null
	cmake --build --preset clang

# Includes point down the library order, the tree is formatted, clang-tidy finds nothing (its clean
# results are cached in ~/.cache/gondola/tidy, so an unchanged file is not checked twice).
lint: clang
	scripts/check-layers
	scripts/check-format
	scripts/tidy build/clang

# The g++ and clang trees also play one run alike: the same scene dump and the same last picture.
test: release debug lint
	ctest --preset release
	ctest --preset debug
	scripts/compare-dumps build/release/gondola build/clang/gondola
	@$(MAKE) --no-print-directory web-test

# One table of whole-game figures; BENCH_MICRO=1 adds the engine's micro-benchmarks.
bench: release
	@scripts/bench build/release

# The store under kill -9 (100 rounds), two games on one data folder, a full disk at start (a small
# tmpfs, as root; skipped otherwise), then thirty buildings on an AddressSanitizer build (leaks) and
# on the release build (memory flat, pools bounded). SOAK_ROUNDS and SOAK_LEVELS change the lengths.
SOAK_ROUNDS ?= 100
SOAK_LEVELS ?= 30
soak: release
	cmake -S . -B build/soak-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGP_SANITIZE=ON \
		-DGP_TESTS=OFF -DGP_BENCH=OFF >/dev/null
	cmake --build build/soak-asan --target gondola
	@scripts/soak --rounds $(SOAK_ROUNDS) --levels $(SOAK_LEVELS) --gondola build/release/gondola \
		--asan-gondola build/soak-asan/gondola

# The economy as the bot plays it in every style: a Markdown page, the time series and plots in
# build/balance. BALANCE_ARGS passes options on (for example --seeds 1 --levels 4 --jobs 4).
balance: release
	@scripts/install-deps balance
	@scripts/balance --gondola build/release/gondola --out build/balance $(BALANCE_ARGS)

# libFuzzer programs built with clang; each runs FUZZ_SECONDS (default 30), then one summary line each.
FUZZ_SECONDS ?= 30
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	@fuzz/run-fuzzers build/fuzz $(FUZZ_SECONDS)

# The browser build's tree configured, with its packages and third-party pieces: SDL2 and sqlite3.c
# are built from Debian's sources once per machine, in ~/.cache/gondola/web.
define web_configure
	@scripts/install-deps web
	@scripts/web-deps >/dev/null
	cmake --preset web >/dev/null
endef

# The game for browsers in build/web/ (page, .js, .wasm, data, manifest, icons, service worker).
web:
	$(web_configure)
	cmake --build --preset web --target web

# Serves build/web/ on 127.0.0.1:8080; WEB_HOST=0.0.0.0 opens it to a phone on the same network.
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
web-serve: web
	scripts/web-serve --host $(WEB_HOST) --port $(WEB_PORT)

# The engine's and game's unit tests under Node, the Node bot against the desktop's summary line,
# and the page in Chromium (part of `make test`).
web-test: release
	$(web_configure)
	cmake --build --preset web
	ctest --preset web

clean:
	rm -rf build
