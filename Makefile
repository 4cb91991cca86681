# make run   — installs what is missing, builds, and starts the presenter
# make run-author — the same, starting the builder
# make test  — installs what is missing, builds, and runs every test
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run run-author test bench clean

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

bench: build
	@set -e; for b in $(BUILD)/bench/*_bench; do \
		[ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

clean:
	rm -rf $(BUILD)
