# The project's entry points. `make demo` and `make test` do all set-up on a fresh Debian machine.
JOBS ?= $(shell nproc)
CMAKE ?= cmake
CLANG_FORMAT ?= clang-format-14

.PHONY: all deps demo test clang asan bench fuzz format format-check clean

all: test

deps:
	@scripts/install-deps

build/%/build.ninja: CMakeLists.txt CMakePresets.json
	$(CMAKE) --preset $* >/dev/null

# The headless host on its embedded sample server: the package's main job.
demo: deps build/release/build.ninja
	$(CMAKE) --build --preset release --target mub2host -j $(JOBS)
	build/release/host/mub2host

test: deps build/debug/build.ninja
	$(CMAKE) --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

# The same tests built with clang 14.
clang: deps build/clang/build.ninja
	$(CMAKE) --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)

asan: deps build/asan/build.ninja
	$(CMAKE) --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps build/release/build.ninja
	$(CMAKE) --build --preset release --target benchmarks -j $(JOBS)
	@log=build/release/bench/last-run.txt; failed=build/release/bench/last-failed.txt; : >$$log; : >$$failed; \
	for b in build/release/bench/bench_*; do echo "== $$b"; ($$b || echo " $$b" >>$$failed) | tee -a $$log; done; \
	echo; echo "path | floor (median) | figure (median) | ratio | limit | verdict"; \
	sed -n 's/^.*bound: //p' $$log; \
	if [ -s $$failed ]; then echo "benchmarks out of their bounds:$$(cat $$failed)"; exit 1; fi

# Every fuzz target (fuzz/) for FUZZ_SECONDS each, FUZZ_JOBS at once (fuzz/run says the rest).
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)
fuzz: deps build/fuzz/build.ninja
	$(CMAKE) --build --preset fuzz --target fuzzers -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run build/fuzz

# Formats the tracked sources; format-check fails on any that the format would change.
format:
	git ls-files '*.h' '*.cpp' | xargs $(CLANG_FORMAT) -i

format-check: deps
	git ls-files '*.h' '*.cpp' | xargs $(CLANG_FORMAT) --dry-run -Werror

clean:
	rm -rf build
