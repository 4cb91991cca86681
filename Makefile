# make run   — installs what is missing, builds, and starts the presenter
# make run-author — the same, starting the builder
# make test  — installs what is missing, builds, and runs every test, then (when they
#              pass) runs them again built with AddressSanitizer + UBSan (make test-asan)
# make fuzz  — builds the fuzz targets with clang and runs each for FUZZ_SECONDS
# make bench — builds and runs the benchmarks and the start-up harness
# make package — builds the Debian package; make package-check checks it as CI does
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 1000000
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
# Leaks are reported too: the suite, Qt included, runs clean with them on.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 \
                UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all deps configure build run run-author test test-asan fuzz bench package package-check clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/seed-run-folder.sh $(BUILD)
	cd $(BUILD)/run && ../presenter/present

run-author: build
	@bash scripts/seed-run-folder.sh $(BUILD)
	cd $(BUILD)/run && ../builder/qvauthor

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

fuzz:
	@bash scripts/install-deps.sh fuzz
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_RUNS)

# Every benchmark, then the start-up of both programs against a bare Qt window, each
# figure printed with its floor, ratio and target (bench/README.md).
STARTUP_RUNS ?= 11
bench:
	@bash scripts/install-deps.sh bench
	@$(MAKE) --no-print-directory build
	@bash scripts/seed-run-folder.sh $(BUILD)
	@set -e; for b in $(BUILD)/bench/*_bench; do \
		[ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done
	@echo "== $(BUILD)/bench/startup_harness"
	@b=$(abspath $(BUILD)); $$b/bench/startup_harness --runs $(STARTUP_RUNS) --folder $$b/run \
		present $$b/presenter/present "Quorvel DOVETTO v2.01" \
			"bare Qt window" $$b/bench/bare_window "Bare window" \
		qvauthor $$b/builder/qvauthor "Quorvel BUILDER v2.0" \
			"bare Qt window" "$$b/bench/bare_window maximized" "Bare window" \
		present $$b/presenter/present "Quorvel DOVETTO v2.01" \
			"bare window, a menu, a label" "$$b/bench/bare_window text" "Bare window"

# A Debian package of the build (CPack, dependencies from dpkg-shlibdeps), and the
# checks CI makes on it (scripts/check-package.sh).
package: build
	@bash scripts/install-deps.sh package
	cd $(BUILD) && rm -f quorvel_*.deb && cpack -G DEB

package-check: package
	@bash scripts/check-package.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
