# Entry points. Each installs missing Debian packages first (as root), then builds.
#   make demo      the search and download demo against the bundled site simulator
#   make test      every test through ctest, then make lint
#   make sanitize  the core and its tests under ASan+UBSan and under TSan
#   make bench     the benchmarks
#   make lint      the format check (clang-format-14), the check that only src/window/
#                  includes Qt, and the layer order of src/ (docs/architecture.md)
JOBS ?= 2
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps build test lint unit-tests sanitize asan tsan demo bench fuzz package clean

all: build

deps:
	@sh scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null
	cmake --build $(BUILD) -j$(JOBS)

unit-tests: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test: unit-tests lint

lint: deps
	sh scripts/check-format.sh
	sh scripts/check-qt-includes.sh
	python3 scripts/check-layers.py

sanitize: asan tsan

asan: deps
	cmake -S . -B build-asan -DORVANE_SANITIZE=address -DORVANE_WINDOW=OFF -DORVANE_BENCH=OFF > /dev/null
	cmake --build build-asan -j$(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j$(JOBS)

tsan: deps
	cmake -S . -B build-tsan -DORVANE_SANITIZE=thread -DORVANE_WINDOW=OFF -DORVANE_BENCH=OFF > /dev/null
	cmake --build build-tsan -j$(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j$(JOBS)

demo: build
	sh scripts/demo.sh $(BUILD)

bench: build
	sh scripts/bench.sh $(BUILD)

# Every libFuzzer target for FUZZ_SECONDS (default 60) each, then the saved crash inputs.
fuzz:
	sh scripts/fuzz.sh

# The Debian package build-package/orvane_VERSION_ARCH.deb, its contents checked; as root with
# DEB_INSTALL_CHECK=1 it is also installed with dpkg, run and removed again.
package:
	JOBS=$(JOBS) sh scripts/package.sh

clean:
	rm -rf build build-asan build-tsan
