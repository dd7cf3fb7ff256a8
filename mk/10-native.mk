# Native half: the bridge core, its driver and its tests, plain, sanitized and fuzzed.
NATIVE_DIR := $(BUILD)/native
NATIVE_ASAN_DIR := $(BUILD)/native-asan
NATIVE_FUZZ_DIR := $(BUILD)/native-fuzz
FUZZ_SECONDS ?= 60

BUILD_STEPS += native
TEST_SUITES += test-includes test-native test-sanitize test-fuzz

.PHONY: native native-asan native-fuzz test-includes test-native test-sanitize test-fuzz

native:
	@cmake -S native -B $(NATIVE_DIR) $(CMAKE_GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVU_WERROR=$(WERROR) >/dev/null
	@cmake --build $(NATIVE_DIR)

native-asan:
	@cmake -S native -B $(NATIVE_ASAN_DIR) $(CMAKE_GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DZORVU_SANITIZE=ON -DZORVU_WERROR=$(WERROR) >/dev/null
	@cmake --build $(NATIVE_ASAN_DIR)

native-fuzz:
	@CC=clang CXX=clang++ cmake -S native -B $(NATIVE_FUZZ_DIR) $(CMAKE_GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZORVU_FUZZ=ON -DZORVU_SANITIZE=ON -DZORVU_WERROR=$(WERROR) >/dev/null
	@cmake --build $(NATIVE_FUZZ_DIR) --target bridge_line_fuzzer

# Every native include points down the layers (README's layout table), none reaches up; the
# checker first shows on a tree of its own that it catches one that does.
test-includes:
	@scripts/check-native-includes --self-test
	@scripts/check-native-includes native

test-native: native
	@cd $(NATIVE_DIR) && ctest --output-on-failure -j$$(nproc)

test-sanitize: native-asan
	@cd $(NATIVE_ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$$(nproc)

# A bounded libFuzzer run over the driver's line handling, from the committed seeds (among them
# the largest receipt and kitchen ticket the bridge takes). libFuzzer lets inputs grow slowly from
# short ones; the last third of the time runs without that limit, so long inputs get mutated too.
FUZZ_RUN = $(NATIVE_FUZZ_DIR)/bridge_line_fuzzer -max_len=131072 -print_final_stats=1 \
  -artifact_prefix=$(NATIVE_FUZZ_DIR)/ $(NATIVE_FUZZ_DIR)/corpus native/tests/fuzz/corpus

test-fuzz: native-fuzz
	@rm -rf $(NATIVE_FUZZ_DIR)/corpus && mkdir -p $(NATIVE_FUZZ_DIR)/corpus
	@$(FUZZ_RUN) -max_total_time=$$(( $(FUZZ_SECONDS) - $(FUZZ_SECONDS) / 3 )) 2>&1 | tail -n 12
	@$(FUZZ_RUN) -max_total_time=$$(( $(FUZZ_SECONDS) / 3 )) -len_control=0 2>&1 | tail -n 12
	@test -z "$$(ls $(NATIVE_FUZZ_DIR)/crash-* $(NATIVE_FUZZ_DIR)/leak-* $(NATIVE_FUZZ_DIR)/timeout-* 2>/dev/null)"
