# Wobbet: `make run` opens the app, `make test` builds and runs every test; `make install`,
# `make uninstall` and `make package` (a .deb) install it.
# Both install missing Debian packages first (scripts/install-deps.sh, idempotent).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=
ARGS ?=
# make install PREFIX=... [DESTDIR=...]: where the game goes (the tree can be moved afterwards).
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build run test bench balance soak fuzz fairness format clean install uninstall package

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

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@printf '%s' "$(DESTDIR)" > $(BUILD)/install_destdir.txt

# Removes what the last make install wrote (under the DESTDIR it used); the data folder stays.
uninstall:
	@cmake --build $(BUILD) --target uninstall

# Writes $(BUILD)/wobbet_<version>_<arch>.deb (apt install ./build/wobbet_*.deb).
package: build
	cd $(BUILD) && cpack -G DEB

bench: deps
	@./scripts/bench.sh

balance: deps
	@./scripts/balance.sh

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
