# The two commands a new user needs: `make run` and `make test`.
.PHONY: run test build deps windows package crash-test screenshot screenshot-windows bench fuzz stress tidy clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

run: deps build
	@scripts/run-window

# The tests run on the optimised build (the Debian package's checks too), under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows build's
# under wine (the zip's checks too), then a few crash cuts per file system (a
# step of its own rather than a CTest entry: it needs its own static build and
# two minutes of both processors). The crash step says "skipped" where a piece
# is missing instead of failing. Each run keeps what its tests printed (CTest's
# JUnit file with every test's whole output, the crash step's log), so that
# the end lists each skipped test with its reason; a failing run stops here
# first, with its own status.
CTEST_RESULTS = --output-junit test-results.xml --test-output-size-passed 1000000
test: deps build
	@scripts/install-deps --package-checks
	ctest --preset dev -j $(JOBS) $(CTEST_RESULTS)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) $(CTEST_RESULTS)
	@$(MAKE) --no-print-directory windows
	@scripts/install-deps --crash || echo "crash-test: scripts/install-deps --crash failed"
	@mkdir -p build-crash
	bash -o pipefail -c 'crash/run --short | tee build-crash/short-run.log'
	@scripts/skipped-tests dev=build/test-results.xml asan=build-asan/test-results.xml \
		windows=build-windows/test-results.xml crash=build-crash/short-run.log

build:
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

deps:
	@scripts/install-deps

# The parts without Qt and the native window, cross-compiled for Windows; their
# tests run under wine (the first run makes wine prefixes in build-windows),
# the window's on a private Xvfb display under openbox.
windows:
	@scripts/install-deps --windows
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	ctest --preset windows -j $(JOBS) $(CTEST_RESULTS)

# The Windows zip in build-zip, the two Debian packages in build-deb: the
# programs only, no test or benchmark.
package:
	@scripts/install-deps --package
	cmake --preset zip
	cmake --build --preset zip -j $(JOBS)
	cpack --preset zip
	cmake --preset deb
	cmake --build --preset deb -j $(JOBS)
	umask 022 && cpack --preset deb # as dpkg-buildpackage: folders users may read

# The whole machine cut off during saves, in QEMU: CRASH_CUTS cuts per file
# system (ext4, xfs, btrfs), spread over the phases of a save.
CRASH_CUTS ?= 30
crash-test:
	@scripts/install-deps --crash
	crash/run --cuts $(CRASH_CUTS)

screenshot:
	@scripts/install-deps --display
	$(MAKE) build
	scripts/screenshot docs/window.png
	scripts/screenshot-map docs/map-window.png
	scripts/screenshot-level-map docs/level-map.png

screenshot-windows:
	@scripts/install-deps --windows
	@scripts/install-deps --display
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target Kelvadrin
	scripts/screenshot-windows docs/window-windows.png
	scripts/screenshot-map-windows docs/map-window-windows.png

bench:
	@scripts/install-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	bench/run

# FUZZ_SECONDS bounds each target's run.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run build-fuzz/bin $(FUZZ_SECONDS)

stress:
	@scripts/install-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	build-release/bin/kelvadrin-stress

tidy: build
	@scripts/install-deps --tidy
	scripts/tidy

clean:
	rm -rf build build-release build-asan build-fuzz build-windows build-crash build-deb build-zip
