# Wobbet: `make run` opens the app, `make test` builds and runs every test.
# Both install missing Debian packages first (scripts/install-deps.sh, idempotent).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=
ARGS ?=

.PHONY: all deps configure build run test bench soak fuzz fairness format clean

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/app/wobbet $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 600

bench: deps
	@./scripts/bench.sh

soak: deps
	@./scripts/soak.sh

fuzz: deps
	@./scripts/fuzz.sh

fairness: build
	@BUILD=$(BUILD) ./scripts/fairness.sh

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-*
