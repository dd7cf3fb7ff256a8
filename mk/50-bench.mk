# Benchmarks: `make bench` builds the program and the benchmarks' own programs (bench/), runs
# every bench/*/run and ends with one table of every figure against its goal. None of it is
# part of `make build` or `make test`.
BENCH_DIR := $(BUILD)/bench

.PHONY: bench-tools

bench-tools:
	@cmake -S bench -B $(BENCH_DIR) $(CMAKE_GENERATOR) -DCMAKE_BUILD_TYPE=Release -DZORVU_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BENCH_DIR)
