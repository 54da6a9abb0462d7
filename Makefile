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

# Runs each fuzzer of FUZZERS for FUZZ_SECONDS (default 60) with clang's libFuzzer, under ASan and
# UBSan; the first crash stops it, with the input in crash-*. Each corpus grows in build/fuzz/corpus/
# and starts from tests/fuzz/seeds/<fuzzer> where there is one (scripts/fuzz-seeds makes fuzz_session's
# from the server tests' requests); tests/fuzz/<fuzzer>.dict is its dictionary.
FUZZERS ?= fuzz_properties fuzz_catalogue fuzz_answers fuzz_request fuzz_session
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz: needs clang (Debian package clang)"; exit 1; }
	@echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' | \
	  clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o build/.fuzz-check 2>/dev/null || \
	  { echo "make fuzz: needs libFuzzer and the sanitizers of clang (Debian package libclang-rt-14-dev)"; exit 1; }
	@rm -f build/.fuzz-check
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz --target $(FUZZERS)
	@for f in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus/$$f; \
	  seeds=; [ -d tests/fuzz/seeds/$$f ] && seeds=tests/fuzz/seeds/$$f; \
	  dict=; [ -f tests/fuzz/$$f.dict ] && dict=-dict=tests/fuzz/$$f.dict; \
	  build/fuzz/tests/fuzz/$$f -max_total_time=$${FUZZ_SECONDS:-60} -max_len=65536 $$dict \
	    build/fuzz/corpus/$$f $$seeds || exit 1; \
	done

clean:
	rm -rf build
