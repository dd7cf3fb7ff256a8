# Virtual devices: the loopback receipt printer and kitchen display, and the bridge printing to them.
TEST_SUITES += test-devices

.PHONY: test-devices

test-devices: native
	@ZORVU_BRIDGE=$(abspath $(NATIVE_DIR))/zorvu-bridge node --test --test-force-exit --test-timeout=300000 tools/devices/test/
