# VARNO: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install the missing Debian packages first (as root), or say how to install them:
# `make run` only what the program needs, `make test` the test toolchain as well.
# BUILD is the build folder; CMAKE_ARGS are handed to CMake (for example
# make test BUILD=build-asan CMAKE_ARGS="-DVARNO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug").
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
CACHE = $(BUILD)/CMakeCache.txt

PREFIX ?= /usr/local

# The build's own makes print no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all deps test-deps program build run test install uninstall deb format format-check clean fuzz

all: build

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

# The program alone. A new build folder is configured without the tests, so
# that neither GoogleTest nor Google Benchmark is needed; a folder configured
# before takes new CMAKE_ARGS too.
program: deps
	$(if $(wildcard $(CACHE)),,cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNO_TESTS=OFF $(CMAKE_ARGS))
	$(if $(and $(wildcard $(CACHE)),$(CMAKE_ARGS)),cmake -S . -B $(BUILD) $(CMAKE_ARGS))
	cmake --build $(BUILD) -j $(JOBS) --target varno

# Everything: the program, the tests and the benchmarks. A folder that `make
# run` configured gets its tests switched on.
build: test-deps
	$(if $(wildcard $(CACHE)),,cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS))
	$(if $(and $(wildcard $(CACHE)),$(or $(CMAKE_ARGS),$(shell grep -s '^VARNO_TESTS:BOOL=OFF' $(CACHE)))),cmake -S . -B $(BUILD) -DVARNO_TESTS=ON $(CMAKE_ARGS))
	cmake --build $(BUILD) -j $(JOBS)

run: program
	$(BUILD)/src/varno

# After the run, a hint when the printing tests through a real CUPS skipped.
test: build
	@status=0; ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) \
	    --output-log $(BUILD)/Testing/make-test.log || status=$$?; \
	scripts/test-summary.sh $(BUILD)/Testing/make-test.log; exit $$status

# PREFIX and DESTDIR are honoured: make install PREFIX=/usr DESTDIR=/tmp/root
install: program
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what `make install` put from this build folder (its
# install_manifest.txt) and the folders it made (install_folders.txt); give it
# the same PREFIX and DESTDIR.
uninstall:
	cmake -DMANIFEST=$(BUILD)/install_manifest.txt -DFOLDERS=$(BUILD)/install_folders.txt \
	    -DPREFIX=$(PREFIX) -DDESTDIR=$(DESTDIR) \
	    -P packaging/Uninstall.cmake

# A Debian package of the program, its manual page, copyright file and
# changelog, in $(BUILD)/. It leaves the record of `make install` as it was.
deb: program
	cd $(BUILD) && cpack -G DEB -D CPACK_PACKAGING_INSTALL_PREFIX=/usr

# Longer fuzzing on demand: each fuzz target for FUZZ_SECONDS seconds (clang++ needed:
# Debian packages clang-14 and libclang-rt-14-dev). New inputs stay in build-fuzz/corpus/.
FUZZ_SECONDS ?= 300
fuzz:
	fuzz/run-ci.sh --seconds $(FUZZ_SECONDS)

format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf $(BUILD)
