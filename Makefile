# SPDX-FileCopyrightText: 2026 The Verimund developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The README's commands. Each installs what it needs, configures into its own build folder, builds and goes.
BUILD := build
SANITIZE_BUILD := build-sanitize
FUZZ_BUILD := build-fuzz
JOBS := $(shell nproc)
# How long make fuzz runs each target, in seconds.
FUZZ_SECONDS := 60

.PHONY: run test bench package sanitize fuzz deps build

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/shell/verimund

# The whole suite in the build folder $(1), ctest's environment $(2) and arguments $(3) added. The printing tests print
# through a private CUPS scheduler: started before ctest, stopped after it whatever the outcome. If it
# cannot start, those tests skip with the reason the script gives.
define suite
	@printer=$(CURDIR)/scripts/cups-test-printer; \
	$$printer start || echo "make: no test printer; the printing tests will skip" >&2; \
	trap "$$printer stop" EXIT INT TERM; \
	cd $(1) && env $(2) CUPS_SERVER=$$($$printer server) ctest --output-on-failure -j $(JOBS) $(3)
endef

test: build
	$(call suite,$(BUILD))

# Every benchmark that bench/CMakeLists.txt lists, one after the other.
bench: build
	cmake --build $(BUILD) --target run_benchmarks

# The Debian package, made by CPack from the same build tree, then checked by packaging/check-package:
# unpacked and started under Xvfb, its control fields, its desktop files, lintian. CHECK_PACKAGE=--apt
# also installs it with apt-get, starts it and removes it (as root; CI does).
package: build
	rm -f $(BUILD)/verimund_*.deb
	cd $(BUILD) && cpack
	packaging/check-package $(CHECK_PACKAGE) $(BUILD)/verimund_*.deb

# The program and every test under AddressSanitizer (with leak checking) and UndefinedBehaviorSanitizer.
# A finding fails the test that made it; sanitizers.supp lists the few inside Qt and the system libraries.
# Freed memory is overwritten, so that a freed buffer handed to a system call, which AddressSanitizer
# does not see, gives wrong results that the tests do see.
SANITIZER_OPTIONS := \
	ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:max_free_fill_size=4096 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/sanitizers.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The GUI tests' runs on X go through the same code as their offscreen runs; CI leaves them out here to
# stay within its time (make sanitize SANITIZE_CTEST= runs them too).
SANITIZE_CTEST := -LE x11

sanitize: deps
	CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Sanitize
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(call suite,$(SANITIZE_BUILD),$(SANITIZER_OPTIONS),$(SANITIZE_CTEST))

# The libFuzzer targets of fuzz/, each run for FUZZ_SECONDS from the edge fixtures and fuzz/seeds.
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Fuzz
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)
