# Showroom Rush. `make play` and `make test` do all the set-up themselves.
JOBS ?= $(shell nproc)
# Warnings are errors in CI.
WERROR := $(if $(CI),ON,OFF)
CONFIGURE = cmake --preset $(1) -DSR_WERROR=$(WERROR) >/dev/null
HAVE_DISPLAY := $(if $(or $(DISPLAY),$(WAYLAND_DISPLAY)),yes,)
# The builds cmake starts are make's children: keep their "Entering directory"
# lines out of the output.
MAKEFLAGS += --no-print-directory
export MAKEFLAGS

.PHONY: deps build play test test-normal test-sanitize test-fuzz build-sanitize test-tsan soak bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@$(call CONFIGURE,default)
	@cmake --build build -j$(JOBS) --target showroom-rush

play: build
ifeq ($(HAVE_DISPLAY),yes)
	./build/showroom-rush
else
# The bot plays on a data folder of its own (see --autoplay), never on the player's save.
	./build/showroom-rush --headless --autoplay 3
endif

test: deps test-normal test-sanitize test-fuzz

test-normal:
	@$(call CONFIGURE,default)
	@cmake --build build -j$(JOBS)
	ctest --test-dir build --output-on-failure -j$(JOBS)

# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer
# serves the tests and the fuzz targets.
test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan/suppressions.txt \
		ctest --test-dir build-sanitize --output-on-failure -j$(JOBS) -E '^Screenshot\.'

# Each fuzz target replays its seed corpus, then fuzzes for 10 s.
test-fuzz: build-sanitize
	python3 tools/fuzz/run_fuzzers.py --seconds 10 --jobs $(JOBS)

build-sanitize:
	@# A folder configured before the sanitizer build moved to clang starts afresh.
	@if [ -f build-sanitize/CMakeCache.txt ] && ! grep -q '^SR_FUZZ:BOOL=ON' build-sanitize/CMakeCache.txt; then \
		rm -rf build-sanitize; fi
	@$(call CONFIGURE,sanitize)
	@cmake --build build-sanitize -j$(JOBS)

# The tests that run threads (web requests, the event log, sound, and the
# whole game through the binary, in the replay tests) under ThreadSanitizer.
TSAN_TESTS := WebTest|EventLogTest|DesktopSound|NetworkFaults|Replay\.
test-tsan: deps
	@$(call CONFIGURE,tsan)
	@cmake --build build-tsan -j$(JOBS) --target showroom-rush platform_tests scenarios_tests reliability_tests
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tools/tsan/suppressions.txt \
		ctest --test-dir build-tsan --output-on-failure -j$(JOBS) -R '$(TSAN_TESTS)'

# Every harness at full size; writes docs/RELIABILITY.md with the figures.
# SOAK_ARGS passes options to tools/soak/soak.py (see its --help).
soak: deps build-sanitize
	@$(call CONFIGURE,default)
	@cmake --build build -j$(JOBS) --target showroom-rush reliability_tests
	python3 tools/soak/soak.py --jobs $(JOBS) $(SOAK_ARGS)

bench: deps
	@$(call CONFIGURE,bench)
	@cmake --build build-bench -j$(JOBS)
	@mkdir -p build-bench/results
	@# The renderer's figures are taken on two cores, as on a low-end machine:
	@# pinned there, and with Mesa's software rasteriser held to two threads.
	@for b in build-bench/*_bench; do n=$$(basename $$b); pin=; [ $$n = render_bench ] && pin="env LP_NUM_THREADS=2 taskset -c 0,1"; \
		echo "== $$b"; $$pin $$b --benchmark_min_time=0.2 --benchmark_out=build-bench/results/$$n.json \
		--benchmark_out_format=json || exit 1; done
	@echo; python3 tools/bench/summary.py build-bench/results

clean:
	rm -rf build build-sanitize build-bench build-tsan
