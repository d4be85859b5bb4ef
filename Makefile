# The README's commands: `make play` and `make test`, and their friends.
.PHONY: play test build release debug bench deps clean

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

clean:
	rm -rf build
