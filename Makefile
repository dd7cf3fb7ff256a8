# Zorvu POS: `make run` opens the program, `make test` runs every suite.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
.DEFAULT_GOAL := build

BUILD := build
# Warnings are errors under CI.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_GENERATOR := -G Ninja -Wno-dev
# Compiles go through ccache when it is there (every cmake configure here takes
# $(CMAKE_GENERATOR)): a second build, a fresh clone or another worktree compiles only what
# changed. Paths are taken relative to the checkout, so clones in other folders share the cache.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
CMAKE_GENERATOR += -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
endif

# Each mk/*.mk adds its build steps to BUILD_STEPS and its suites to TEST_SUITES.
BUILD_STEPS :=
TEST_SUITES :=
include $(sort $(wildcard mk/*.mk))

.PHONY: build test run bench bootstrap clean

bootstrap:
	@scripts/bootstrap

build: $(BUILD_STEPS)

# Suites run one after another; the first that fails stops the run.
test: bootstrap
	@$(MAKE) --no-print-directory build
	@passed=0; for suite in $(TEST_SUITES); do \
	  echo "=== $$suite"; \
	  $(MAKE) --no-print-directory $$suite || { echo "=== $$suite FAILED"; echo "suites: $$passed passed, 1 failed"; exit 1; }; \
	  passed=$$((passed + 1)); \
	done; echo "suites: $$passed passed, 0 failed"

# FRESH=1 starts the stand-in back office from its seed (scripts/run).
run: bootstrap build
	@FRESH="$(FRESH)" scripts/run

clean:
	rm -rf $(BUILD)
