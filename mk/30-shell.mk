# The desktop program: zorvu-pos (in the native build above) plus the test build's
# zorvu-pos-automation, and the window suite under Xvfb + openbox driven by WebKitWebDriver.
SHELL_TEST_DIR := $(BUILD)/test-shell

BUILD_STEPS += shell
TEST_SUITES += test-shell

.PHONY: shell test-shell

shell: native
	@cmake -S native -B $(NATIVE_DIR) $(CMAKE_GENERATOR) -DZORVU_AUTOMATION=ON >/dev/null
	@cmake --build $(NATIVE_DIR)

test-shell: shell
	@rm -rf $(SHELL_TEST_DIR)
	@python3 native/tests/shell/window/window_test.py $(NATIVE_DIR)/zorvu-pos $(NATIVE_DIR)/zorvu-pos-automation \
	  native/src/shell/page/ipc.js $(SHELL_TEST_DIR)
