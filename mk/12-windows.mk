# Windows half: the hardware layer, zorvu-bridge.exe and the unit tests cross-built with
# mingw-w64 and run under wine; the Windows bridge is then driven from the Linux side against
# real peers (loopback devices, the private CUPS scheduler through wine's spooler, a
# pseudo-terminal as a COM port), beside the Linux bridge.
WINDOWS_DIR := $(BUILD)/native-windows
# One wine prefix serves every run: making one takes a while.
WINE_PREFIX := $(abspath $(BUILD))/wine-prefix
WINE64 := /usr/lib/wine/wine64
WINE_ENV := WINEPREFIX=$(WINE_PREFIX) WINEDEBUG=-all

TEST_SUITES += test-windows

.PHONY: native-windows test-windows

native-windows:
	@cmake -S native -B $(WINDOWS_DIR) $(CMAKE_GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVU_WERROR=$(WERROR) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/native/cmake/mingw-w64-x86_64.cmake >/dev/null
	@cmake --build $(WINDOWS_DIR)

$(WINE_PREFIX)/.made:
	@rm -rf $(WINE_PREFIX)
	@echo "making the wine prefix $(WINE_PREFIX)"
	@$(WINE_ENV) $(WINE64) wineboot --init >/dev/null 2>&1
	@$(WINE_ENV) wineserver --wait
	@touch $@

# The driven tests run outside ctest: a stuck one is stopped (its last "[ RUN ]" line names it).
WINE_TEST_BOUND := timeout --kill-after=30 1200

WINE_BRIDGES := ZORVU_WINDOWS_BUILD=$(abspath $(WINDOWS_DIR)) ZORVU_LINUX_BRIDGE=$(abspath $(NATIVE_DIR))/zorvu-bridge

# One test at a time: they share the prefix, and the scan stops its wineserver. The server is
# started first with its output dropped: it reports its whole state on the hang-up of a
# pseudo-terminal it has opened as a COM port.
test-windows: native native-windows $(WINE_PREFIX)/.made
	@cd $(WINDOWS_DIR) && $(WINE_ENV) ctest --output-on-failure
	@$(WINE_ENV) wineserver --persistent=30 >/dev/null 2>&1
	@$(WINE_ENV) $(WINE_BRIDGES) $(WINE_TEST_BOUND) $(NATIVE_DIR)/tests/zorvu_wine_tests
	@$(WINE_ENV) $(WINE_BRIDGES) $(WINE_TEST_BOUND) $(NATIVE_DIR)/tests/zorvu_wine_scan_tests
