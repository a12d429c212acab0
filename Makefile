# The two commands: `make run` and `make test`. Each installs what is missing
# first, so both work on a fresh Debian 12 machine.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
SOURCES = $(shell git ls-files '*.cpp' '*.hpp' 2>/dev/null)

.PHONY: run test deps configure build format check-format tidy asan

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
