# Thin wrappers over scripts/ and the CMake presets.
PRESET ?= debug
# Compiler cache shared by every clone of the project on this machine.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: run test build bench fuzz clean deps package

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

run: build
	@scripts/run-local $(PRESET)

test: build
	@QT_QPA_PLATFORM=offscreen ctest --preset $(PRESET)

# The Debian package build/release/quiz_<version>_<arch>.deb, from a release build.
package:
	@$(MAKE) --no-print-directory build PRESET=release
	@cd build/release && cpack -G DEB

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@scripts/run-benchmarks

# Runs each fuzzer for FUZZ_SECONDS (default 60) with clang's libFuzzer.
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz: needs clang (Debian package clang)"; exit 1; }
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz --target fuzz_properties fuzz_catalogue fuzz_answers fuzz_request
	@for f in fuzz_properties fuzz_catalogue fuzz_answers fuzz_request; do \
	  mkdir -p build/fuzz/corpus/$$f; \
	  build/fuzz/tests/fuzz/$$f -max_total_time=$${FUZZ_SECONDS:-60} -max_len=65536 build/fuzz/corpus/$$f || exit 1; \
	done

clean:
	rm -rf build
