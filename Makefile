# Thin wrapper over CMake. `make play` builds and starts the game; `make test` builds and runs the
# whole test suite. Both install whatever Debian packages are missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test build test-build bench media clean deps test-deps

deps:
	scripts/install-deps

test-deps:
	scripts/install-deps --test

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/peelrun

test-build: test-deps
	cmake -S . -B $(BUILD) -DPEELRUN_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test: test-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: test-deps
	cmake -S . -B $(BUILD) -DPEELRUN_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	scripts/with-display $(BUILD)/bench/peelrun_bench

media: build
	scripts/with-display $(BUILD)/tools/mkmedia art media

clean:
	rm -rf $(BUILD)
