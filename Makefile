# The two entry points: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: run test deps build build-asan bench fuzz clean

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZZ_SANITIZE=ON -DZZ_BENCH=OFF

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	@bash scripts/run $(BUILD)

test: build build-asan
	@bash scripts/test $(BUILD) $(ASAN_BUILD)

bench: build
	$(BUILD)/zz-bench

# Runs every fuzz target for FUZZ_SECONDS (60) under ASan and UBSan; new crashing inputs are kept
# in tests/fuzz/corpus, which make test replays.
fuzz:
	@bash scripts/fuzz

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz out
