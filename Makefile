# The README's commands: `make play` and `make test`, and their friends.
.PHONY: play test build release debug bench fuzz deps clean

ASAN_OPTIONS ?= detect_leaks=1
export ASAN_OPTIONS

deps:
	@scripts/install-deps

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug

build: release

play: release
	build/release/gondola

test: release debug
	ctest --preset release
	ctest --preset debug

bench: release
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# libFuzzer programs built with clang; each runs FUZZ_SECONDS (default 30), then one summary line each.
FUZZ_SECONDS ?= 30
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	@fuzz/run-fuzzers build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
