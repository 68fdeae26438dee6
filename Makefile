# The two commands a new user needs: `make run` and `make test`.
.PHONY: run test build deps screenshot bench clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

run: deps build
	@scripts/run-window

test: deps build
	ctest --preset dev -j $(JOBS)

build:
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

deps:
	@scripts/install-deps

screenshot:
	@scripts/install-deps --display
	$(MAKE) build
	scripts/screenshot docs/window.png

bench:
	@scripts/install-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	bench/run

clean:
	rm -rf build build-release build-asan
