# VARNO: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install the missing Debian packages first (as root), or say which to install.
# BUILD is the build folder; CMAKE_ARGS are handed to CMake (for example
# make test BUILD=build-asan CMAKE_ARGS="-DVARNO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug").
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')

PREFIX ?= /usr/local

.PHONY: all deps build run test install deb format format-check clean fuzz

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

# A folder configured before takes new CMAKE_ARGS too.
build: deps $(BUILD)/CMakeCache.txt
	$(if $(CMAKE_ARGS),cmake -S . -B $(BUILD) $(CMAKE_ARGS))
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/varno

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# PREFIX and DESTDIR are honoured: make install PREFIX=/usr DESTDIR=/tmp/root
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the program and its manual page, in $(BUILD)/.
deb: build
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
