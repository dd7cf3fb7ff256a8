# The stand-in back office and the end-to-end suites of the web half (headless Chromium against it).
TEST_SUITES += test-backoffice

.PHONY: test-backoffice

test-backoffice:
	@cd tools/backoffice && npm run --silent typecheck && npm test --silent
