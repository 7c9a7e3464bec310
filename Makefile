# Thin wrapper over CMake. `make play` builds and starts the game; `make play CAMPAIGN=NAME` (or a
# folder) plays a campaign through the build tree's launcher; `make test` builds and runs the
# whole test suite. Both install whatever Debian packages are missing first.
#
# The game, the tests and the benchmarks build in trees of their own, so that switching between
# them rebuilds nothing: $(BUILD) for the game, $(BUILD)-test and $(BUILD)-bench beside it.
BUILD ?= build
TEST_BUILD ?= $(BUILD)-test
BENCH_BUILD ?= $(BUILD)-bench
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test build test-build bench media clean deps test-deps

deps:
	scripts/install-deps

test-deps:
	scripts/install-deps --test

# The game's tree says OFF to the tests and the benchmarks, also where an older cache holds ON.
build: deps
	cmake -S . -B $(BUILD) -DPEELRUN_TESTS=OFF -DPEELRUN_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The campaign reaches the launcher through the environment, so that no character in it can
# change the command.
play: build
	if [ -n "$$CAMPAIGN" ]; then exec $(BUILD)/peelrun-launcher --campaign "$$CAMPAIGN"; \
	else exec $(BUILD)/peelrun; fi
export CAMPAIGN

test-build: test-deps
	cmake -S . -B $(TEST_BUILD) -DPEELRUN_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(TEST_BUILD) -j $(JOBS)

test: test-build
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: test-deps
	cmake -S . -B $(BENCH_BUILD) -DPEELRUN_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	scripts/with-display $(BENCH_BUILD)/bench/peelrun_bench
	bench/idle_cpu $(BENCH_BUILD)

media: build
	scripts/with-display $(BUILD)/tools/mkmedia art media

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD)

# Packaging and the pictures in docs/ (cmake/install.cmake, debian/, dist/).
# `make install PREFIX=/usr DESTDIR=/tmp/stage` installs below DESTDIR in Debian's layout for games.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: install deb docs

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The binary package, built from a scratch copy of the tree and checked with lintian.
deb:
	scripts/build-deb

# The README's animation, the level pictures and the icons, made again from the game itself.
docs: build
	scripts/install-deps --docs
	scripts/with-display $(BUILD)/tools/playgif media/grass01.lvl tests/recordings/grass01.rec docs/play.gif
	scripts/level-screenshots $(BUILD)/peelrun
	scripts/editor-screenshot $(BUILD)
	scripts/with-display dist/make-icons $(BUILD)/tools/mkmedia media dist/icons
