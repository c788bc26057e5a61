# The front door: make run, make test, make bench.
BUILD := build
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release

PREFIX ?= /usr/local

.PHONY: all deps build run test bench install clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)

run: build
	@scripts/run-window $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j2 --timeout 1200

bench: deps
	@cmake -S . -B $(BUILD)-bench $(CMAKE_FLAGS) -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD)-bench
	@bench/run-bench $(BUILD)-bench

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD)-bench
