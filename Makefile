# The two commands: `make run` and `make test`. Each installs the Debian
# packages it is missing first, so both work on a fresh Debian 12 machine; the
# other commands install their own tools (scripts/install-deps names the groups).
SHELL := /bin/bash
PRESET ?= default
BUILD_DIR := build/$(PRESET)
# Compile jobs and tests at once, one a processor: ninja's own default is
# cores + 2, ctest's one test at a time.
JOBS ?= $(shell nproc)

# The presets built with clang++ also need its sanitizer and libFuzzer runtimes.
COMPILER_GROUP = $(if $(filter asan fuzz,$(PRESET)),clang)
# The Python module is tested where it is built as Debian's python3 loads
# it: not instrumented, whose runtime the interpreter would have to preload.
PYTHON_OPTION = $(if $(filter asan fuzz,$(PRESET)),,DRAW2D_PYTHON)
PYTHON_GROUP = $(if $(PYTHON_OPTION),python)

# Configures the preset's build directory with the named options switched on.
# Nothing here switches an option off, so `make run` after `make test` keeps the
# tests and does not reconfigure back and forth.
configure = cmake --preset $(PRESET) $(foreach option,$(1),-D$(option)=ON) >/dev/null
build = cmake --build --preset $(PRESET) -j $(JOBS)

# The project's own C++ files. Outside a git checkout the list would be empty,
# and formatting and tidying would pass having checked nothing.
SOURCES = $(or $(shell git ls-files '*.cpp' '*.hpp' 2>/dev/null),\
  $(error no C++ sources found: `git ls-files` lists none (is this a git checkout?)))

.PHONY: run deps build python test asan test-windows format check-format tidy fuzz bench-build \
  bench soak package check-package check-plain-build windows-build host-tools package-windows \
  check-package-windows check-reproducible check-examples

# Only what the program needs: its packages, and the one target.
run:
	@scripts/install-deps program $(COMPILER_GROUP)
	@$(call configure)
	$(build) --target draw2d
	$(BUILD_DIR)/draw2d

# Every group of packages the CI steps use, installed at once, so that no
# step installs any while `make check-package` compares the machine's
# packages before and after (.ci/run runs steps at once); then the emulated
# machine's, where it is needed.
CI_GROUPS = program test clang python bench tidy format package reproducible \
  $(LINUX_PLATFORMS) windows windows32 web
deps:
	scripts/install-deps $(CI_GROUPS)
	@$(install_vm)

# Everything the suite runs.
build:
	@scripts/install-deps program test $(COMPILER_GROUP) $(PYTHON_GROUP)
	@$(call configure,BUILD_TESTING $(PYTHON_OPTION))
	$(build)

# The Python module in the build tree: PYTHONPATH=build/default/python/module
# imports it (docs/python.md).
python:
	@scripts/install-deps program python
	@$(call configure,DRAW2D_PYTHON)
	$(build) --target draw2d_python

# Wine's 32-bit side runs here where the kernel runs 32-bit x86 programs, and
# otherwise in the machine scripts/x86-vm starts, whose kernel does, for at
# most X86_VM_TIMEOUT seconds. The steps that run it go through
# scripts/x86-32-step, which SKIP_X86_VM=1 makes say "not run" where that
# machine would be needed.
X86_VM_TIMEOUT ?= 3600
# The machine's own packages, where it is needed (after the i386 ones, whose
# loader tells).
install_vm = { ! scripts/x86-vm --needed 2>/dev/null || scripts/install-deps vm; }

# The suite on every processor. What a test needs to itself (the one X
# server's screen, pointer and focus; the wine prefix's settings) it holds as
# a RESOURCE_LOCK (tests/CMakeLists.txt), so only those tests wait for each
# other, not the whole run.
test: build
	scripts/with-xvfb ctest --preset $(PRESET) -j $(JOBS)
	@scripts/hardware-counts $(BUILD_DIR)

asan:
	$(MAKE) test PRESET=asan

# The program as most users build it first: no preset, CMake's default
# generator (Unix Makefiles, which, unlike Ninja, makes no output folders by
# itself), then installed into a folder of the build.
check-plain-build:
	@scripts/install-deps program
	rm -rf build/plain
	cmake -S . -B build/plain -G "Unix Makefiles" >/dev/null
	cmake --build build/plain -j $(JOBS)
	cmake --install build/plain --prefix build/plain/installed >/dev/null

# The examples (examples/) as a user builds them: the default preset
# installed into a fresh folder of its build, then each example built against
# it as a project of its own, through find_package and through pkg-config,
# run, and its picture compared with its expected.png (scripts/check-examples).
EXAMPLES_PREFIX = build/default/examples-prefix
check-examples:
	@scripts/install-deps program
	@cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)
	rm -rf $(EXAMPLES_PREFIX)
	cmake --install build/default --prefix $(EXAMPLES_PREFIX) >/dev/null
	scripts/check-examples $(EXAMPLES_PREFIX)

# The Linux cross builds: `make test-linux PLATFORM=armhf`, or `make
# test-armhf`; adding one: docs/development.md. Each is built and its suite
# run by scripts/linux-suite, under qemu-user; i386's natively where this
# kernel runs 32-bit x86 code, and otherwise under qemu-user too, the real
# window and the comparison with the x87 included.
LINUX_PLATFORMS = aarch64 i386 armhf s390x
.PHONY: test-linux $(LINUX_PLATFORMS:%=test-%)
test-linux:
	@$(if $(filter $(PLATFORM),$(LINUX_PLATFORMS)),,\
	  echo 'make test-linux: PLATFORM must be one of: $(LINUX_PLATFORMS)' >&2; exit 2)
	@$(MAKE) --no-print-directory test-$(PLATFORM)

$(LINUX_PLATFORMS:%=test-%): test-%:
	@scripts/install-deps program test $*
	@cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)
	scripts/linux-suite $* $(JOBS)

# The Windows builds, static: WINDOWS=win64 (the default) or win32, as in
# `make test-windows WINDOWS=win32`. Each kind is the data below (adding one:
# docs/development.md); its build folder is build/PRESET.
WINDOWS ?= win64
windows_preset.win64 = windows
windows_preset.win32 = windows32
windows_release_preset.win64 = windows-release
windows_release_preset.win32 = windows32-release
windows_target.win64 = x86_64-w64-mingw32
windows_target.win32 = i686-w64-mingw32
windows_groups.win64 = windows
windows_groups.win32 = windows windows32
# Whose programs are 32-bit x86 code, run in scripts/x86-vm's machine where
# this kernel runs none.
windows_in_x86_vm.win32 = yes
WINDOWS_PRESET = $(or $(windows_preset.$(WINDOWS)),$(error WINDOWS must be win64 or win32, not '$(WINDOWS)'))
WINDOWS_RELEASE_PRESET = $(windows_release_preset.$(WINDOWS))
WINDOWS_PACKAGE_DIR = build/$(WINDOWS_RELEASE_PRESET)/package
# Where packaging/windows/check-package-windows.sh keeps its prefix and home.
WINDOWS_PACKAGE_CHECK = $(CURDIR)/build/$(WINDOWS_RELEASE_PRESET)/package-check

# Everything built, the suite then run under wine, the window tests on a
# private X server. The host build gives the X tools that drive wine's windows
# and the snapshot whose bytes the Windows one must write.
windows-build:
	@scripts/install-deps program test $(windows_groups.$(WINDOWS))
	@$(install_vm)
	scripts/build-windows-deps $(windows_target.$(WINDOWS))
	@$(MAKE) --no-print-directory host-tools
	@cmake --preset $(WINDOWS_PRESET) >/dev/null
	cmake --build --preset $(WINDOWS_PRESET) -j $(JOBS)

# In a build folder of their own, so that a Windows step can run beside
# another that builds build/default; the two Windows kinds' steps, which
# .ci/run also runs at once, take turns in it.
host-tools:
	@mkdir -p build
	flock build/host-tools.lock sh -c 'cmake --preset host-tools >/dev/null && \
	  cmake --build build/host-tools -j $(JOBS) --target draw2d-snapshot close-window'

# The suite under wine (scripts/windows-suite), on every processor, the
# 32-bit build's where 32-bit x86 code runs.
test-windows: windows-build
	@$(if $(windows_in_x86_vm.$(WINDOWS)),scripts/x86-32-step "the $(WINDOWS) suite under wine") \
	  scripts/windows-suite $(if $(windows_in_x86_vm.$(WINDOWS)),--x86-vm $(X86_VM_TIMEOUT)) $(WINDOWS_PRESET) $(JOBS)

# The Windows installer (NSIS, on the stub of the programs' kind) and a
# portable ZIP, made by CPack from a build of the programs alone (the release
# preset: the test preset's flags without the suite) into its package/, with
# their SHA256SUMS; then their check under wine: silent install, the installed
# snapshot, the Start menu entry, the registry, silent uninstall, nothing
# left; the ZIP (scripts/windows-package-check, in a prefix with the 32-bit
# side a 64-bit Windows has).
package-windows:
	@scripts/install-deps program $(windows_groups.$(WINDOWS))
	scripts/build-windows-deps $(windows_target.$(WINDOWS))
	@cmake --preset $(WINDOWS_RELEASE_PRESET) >/dev/null
	cmake --build --preset $(WINDOWS_RELEASE_PRESET) -j $(JOBS)
	rm -rf $(WINDOWS_PACKAGE_DIR)
	$(call cpack,build/$(WINDOWS_RELEASE_PRESET))
	$(call checksums,$(WINDOWS_PACKAGE_DIR),draw2d-*.exe draw2d-*.zip)

check-package-windows: package-windows
	@scripts/install-deps test
	@$(install_vm)
	@scripts/x86-32-step "the $(WINDOWS) package check under wine" scripts/windows-package-check \
	  $(WINDOWS) $(WINDOWS_PACKAGE_DIR) $(WINDOWS_PACKAGE_CHECK) $(X86_VM_TIMEOUT)

# The page: the program compiled to WebAssembly by emscripten into
# build/web/draw2d.html, one file with its script, code and font inside, which
# opens from the disk or from any static server. FreeType is built for it
# once, from Debian's source package (scripts/build-web-deps).
WEB_PORT ?= 8096
.PHONY: web run-web test-web
web:
	@scripts/install-deps web
	scripts/build-web-deps
	@cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

run-web: web
	@echo "draw2d: serving build/web/ at http://127.0.0.1:$(WEB_PORT)/draw2d.html (Ctrl+C stops)"
	@/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build/web $(WEB_PORT) 2>/dev/null

# The page's tests in three browser engines, chromium, firefox-esr and
# WebKitGTK (tests/web/browsers.py; WebKitGTK's window on a private X
# server), with the packages they load into the page (axe-core) installed as
# tests/web/package-lock.json pins them; then the plotting library's suite
# compiled to WebAssembly too and run under node (web-plot), the arithmetic
# the page's picture rests on.
test-web: web
	@mkdir -p build/web/test-deps
	@cp tests/web/package.json tests/web/package-lock.json build/web/test-deps/
	cd build/web/test-deps && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error
	scripts/with-xvfb ctest --preset web -j $(JOBS)
	@cmake --preset web-plot >/dev/null
	cmake --build --preset web-plot -j $(JOBS)
	ctest --preset web-plot -j $(JOBS)

format:
	@scripts/install-deps format
	clang-format -i $(SOURCES)

# The shell scripts: every tracked file `file` takes for one, and those
# sourced by others, which have no #! line to tell it but end in .sh.
SHELL_SCRIPTS = $(or $(shell { git ls-files '*.sh'; git ls-files -z | xargs -0 file --mime-type \
    | sed -n 's|: *text/x-shellscript$$||p'; } 2>/dev/null | sort -u),\
  $(error no shell scripts found: `git ls-files` lists none (is this a git checkout?)))

# The C++ sources as clang-format lays them out, and the shell scripts as
# shellcheck reads them, following what they source (-x) from their own folder.
check-format:
	@scripts/install-deps format
	clang-format --dry-run --Werror $(SOURCES)
	shellcheck -x -P SCRIPTDIR $(SHELL_SCRIPTS)
	@echo "check-format: $(words $(SOURCES)) C++ files and $(words $(SHELL_SCRIPTS)) shell scripts clean"

# clang-tidy over the project's own sources, with the default build's flags
# (tests and benchmarks are configured so that nearly every file has its
# command line; the fuzz targets take their neighbours'), except those only a
# Windows build compiles. Those, and the sources with code for Windows alone,
# get a pass with the Windows build's flags, clang targeting MinGW-w64 with
# its C++ headers; the page's own sources one with the web build's, clang
# targeting emscripten with its system root. There clang-tidy 14 takes the
# main window's extern declarations (app/Taviro_U.hpp) for dynamically
# initialised variables, which they cannot be: that check is off for the pass.
MINGW_CXX_HEADERS = /usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++
compiled_sources = sed -n 's|^ *"file": "$(CURDIR)/\(.*\.cpp\)",\{0,1\}$$|\1|p' $(1)/compile_commands.json \
  | grep -v '^build/' | sort -u
windows_only_sources = comm -13 <($(call compiled_sources,build/default)) \
  <($(call compiled_sources,build/windows))
web_only_sources = comm -13 <($(call compiled_sources,build/default)) \
  <($(call compiled_sources,build/web))
EMSCRIPTEN_SYSROOT = /usr/share/emscripten/cache/sysroot
tidy:
	@scripts/install-deps program test python bench tidy windows web
	@cmake --preset default -DBUILD_TESTING=ON -DDRAW2D_BENCHMARKS=ON -DDRAW2D_PYTHON=ON >/dev/null
	@scripts/build-windows-deps >/dev/null
	@cmake --preset windows >/dev/null
	@scripts/build-web-deps >/dev/null
	@cmake --preset web >/dev/null
	@comm -23 <(printf '%s\n' $(filter %.cpp,$(SOURCES)) | sort) \
	    <({ $(windows_only_sources); $(web_only_sources); } | sort -u) \
	  | xargs -n 1 -P $(JOBS) clang-tidy -p build/default --quiet
	@$(web_only_sources) | xargs -n 1 -P $(JOBS) clang-tidy -p build/web --quiet \
	    --checks=-bugprone-dynamic-static-initializers \
	    --extra-arg=--target=wasm32-unknown-emscripten --extra-arg=--sysroot=$(EMSCRIPTEN_SYSROOT) \
	    --extra-arg=-isystem$(EMSCRIPTEN_SYSROOT)/include/compat --extra-arg=-D__EMSCRIPTEN__
	@{ $(windows_only_sources); $(call compiled_sources,build/windows) | xargs grep -l '_WIN32'; } \
	  | sort -u | xargs -n 1 -P $(JOBS) clang-tidy -p build/windows --quiet \
	      --extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-isystem$(MINGW_CXX_HEADERS) \
	      --extra-arg=-isystem$(MINGW_CXX_HEADERS)/x86_64-w64-mingw32

# Each libFuzzer target for FUZZ_SECONDS, from the committed seeds; what it
# finds new is kept under build/fuzz/corpus/, and an input that fails is written
# to build/fuzz/, not into the checkout. A passing run shows its summary, a
# failing one its whole log: the stack and the failing input's path.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = real6 mapping ticks extended
fuzz:
	@scripts/install-deps program clang
	@cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$target && \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s" && \
	  if build/fuzz/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -timeout=5 \
	       -artifact_prefix=build/fuzz/ -print_final_stats=1 \
	       build/fuzz/corpus/$$target fuzz/corpus/$$target >build/fuzz/$$target.log 2>&1; then \
	    grep -E '^(stat::number_of_executed_units|INFO: Seed)' build/fuzz/$$target.log; \
	  else \
	    cat build/fuzz/$$target.log; echo "fuzz_$$target failed"; exit 1; \
	  fi; \
	done

# The benchmarks and their probes, and the draw2d module their Python rows
# import (not in the instrumented presets, as for the tests), built but not run.
bench-build:
	@scripts/install-deps program bench $(COMPILER_GROUP) $(PYTHON_GROUP)
	@$(call configure,DRAW2D_BENCHMARKS $(PYTHON_OPTION))
	$(build)

# Speed and memory, each figure beside its floor or peer (installs the peers).
bench: bench-build windows-build web
	@scripts/install-deps peers
	scripts/with-xvfb /usr/bin/python3 bench/run.py $(BUILD_DIR) build/windows

# 100,000 headless clicks and 1,000 real ones; memory must not grow.
soak: bench-build
	@scripts/install-deps test
	scripts/with-xvfb bash bench/soak.sh $(BUILD_DIR)

# CPack makes its packages under umask 022: the Debian package's ar members
# take the modes of the files CPack writes, which a tighter umask would make
# unreadable to others. $(call cpack,BUILD_DIR) packs into BUILD_DIR/package/.
cpack = umask 022 && cpack --config $(1)/CPackConfig.cmake -B $(1)/package

# A package folder's SHA256SUMS, in the form `sha256sum -c` reads, of the
# named artefacts: $(call checksums,FOLDER,PATTERNS).
checksums = cd $(1) && sha256sum $(2) >SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS && cat SHA256SUMS

# The Debian packages (cmake/Install.cmake), always from the default preset:
# the programs' draw2d and the library's libdraw2d-dev, built by CPack into
# build/default/package/ with their SHA256SUMS; then their check as installed.
package:
	@scripts/install-deps program package python
	@cmake --preset default -DDRAW2D_PYTHON=ON >/dev/null
	cmake --build --preset default -j $(JOBS) --target draw2d draw2d-snapshot draw2d_library \
	  draw2d_python draw2d_packaging_files
	rm -rf build/default/package
	$(call cpack,build/default)
	$(call checksums,build/default/package,draw2d_*.deb libdraw2d-dev_*.deb python3-draw2d_*.deb)

check-package: package
	scripts/with-xvfb packaging/check-package.sh build/default/package/draw2d_*.deb \
	  build/default/package/libdraw2d-dev_*.deb build/default/package/python3-draw2d_*.deb

# Every release artefact (the Debian packages, the Windows programs,
# installers and ZIPs, 64- and 32-bit, and the Windows libraries) built twice
# by the targets above, from two copies of the sources in other folders and
# file systems, under other umasks, time zones, collating locales and job
# counts, and compared byte for byte (scripts/check-reproducible, which says
# which variations it made; a difference is shown by diffoscope). KINDS
# narrows it: deb, win64, win32.
KINDS ?= deb win64 win32
check-reproducible:
	@scripts/install-deps program package reproducible windows windows32
	scripts/check-reproducible $(KINDS)
