# The two commands: `make run` and `make test`. Each installs what is missing
# first, so both work on a fresh Debian 12 machine.
SHELL := /bin/bash
PRESET ?= default
BUILD_DIR := build/$(PRESET)
SOURCES = $(shell git ls-files '*.cpp' '*.hpp' 2>/dev/null)

.PHONY: run test deps configure build format check-format tidy asan fuzz bench soak

run: build
	$(BUILD_DIR)/draw2d

test: build
	scripts/with-xvfb ctest --preset $(PRESET)

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build --preset $(PRESET)

format: deps
	clang-format -i $(SOURCES)

check-format: deps
	clang-format --dry-run --Werror $(SOURCES)

# clang-tidy over the project's own sources, with the default build's flags.
tidy: deps
	@cmake --preset default >/dev/null
	@echo $(filter %.cpp,$(SOURCES)) | xargs -n 1 -P $$(nproc) clang-tidy -p build/default --quiet

asan:
	$(MAKE) test PRESET=asan

# Each libFuzzer target for FUZZ_SECONDS, from the committed seeds; what it
# finds new is kept under build/fuzz/corpus/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = real6 mapping ticks
fuzz: deps
	@cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$target && \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s" && \
	  build/fuzz/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -timeout=5 \
	    -print_final_stats=1 build/fuzz/corpus/$$target fuzz/corpus/$$target 2>&1 \
	    | grep -E '^(stat::number_of_executed_units|==|SUMMARY|INFO: Seed)' ; \
	  test $${PIPESTATUS[0]} -eq 0 || exit 1; \
	done

# Speed and memory, each figure beside its floor or peer (installs the peers).
bench: build
	@scripts/install-deps bench
	scripts/with-xvfb /usr/bin/python3 bench/run.py build/default

# 100,000 headless clicks and 1,000 real ones; memory must not grow.
soak: build
	scripts/with-xvfb bash bench/soak.sh build/default
