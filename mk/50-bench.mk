# Benchmarks: `make bench` builds the program and the benchmarks' own programs (bench/), runs
# every bench/*/run and ends with one table of every figure against its goal. None of it is
# part of `make build` or `make test`.
BENCH_DIR := $(BUILD)/bench

.PHONY: bench bench-tools

bench-tools:
	@cmake -S bench -B $(BENCH_DIR) $(CMAKE_GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVU_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BENCH_DIR)

# BENCH="receipt scan" runs only those.
bench: bootstrap build bench-tools
	@bench/run-all
