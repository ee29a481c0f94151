# The README's commands. Each installs what it needs, configures into build/, builds and goes.
BUILD := build
JOBS := $(shell nproc)

.PHONY: run test bench package deps build

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/shell/verimund

# The printing tests print through a private CUPS scheduler: started before ctest, stopped after it
# whatever the outcome. If it cannot start, those tests skip with the reason the script gives.
test: build
	@printer=$(CURDIR)/scripts/cups-test-printer; \
	$$printer start || echo "make test: no test printer; the printing tests will skip" >&2; \
	trap "$$printer stop" EXIT INT TERM; \
	cd $(BUILD) && CUPS_SERVER=$$($$printer server) ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/bench_textfile
	$(BUILD)/bench/bench_frame
	$(BUILD)/bench/bench_print
	$(BUILD)/bench/bench_search

# The Debian package, made by CPack from the same build tree, then checked by packaging/check-package:
# unpacked and started under Xvfb, its control fields, its desktop files, lintian. CHECK_PACKAGE=--apt
# also installs it with apt-get, starts it and removes it (as root; CI does).
package: build
	rm -f $(BUILD)/verimund_*.deb
	cd $(BUILD) && cpack
	packaging/check-package $(CHECK_PACKAGE) $(BUILD)/verimund_*.deb
