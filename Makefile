# The README's commands. Each installs what it needs, configures into build/, builds and goes.
BUILD := build
JOBS := $(shell nproc)

.PHONY: run test bench deps build

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/shell/verimund

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/bench_textfile
