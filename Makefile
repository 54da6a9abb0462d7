# Thin wrappers over scripts/ and the CMake presets.
PRESET ?= debug

.PHONY: run test build bench clean deps

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

run: build
	@scripts/run-local $(PRESET)

test: build
	@QT_QPA_PLATFORM=offscreen ctest --preset $(PRESET)

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@scripts/run-benchmarks

clean:
	rm -rf build
