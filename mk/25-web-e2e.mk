# The stand-in back office and the end-to-end suites of the web half (headless Chromium against it).
TEST_SUITES += test-backoffice

.PHONY: test-backoffice

test-backoffice:
	@cd tools/backoffice && npm run --silent typecheck && npm test --silent

# Needs the built web half (make test builds before the suites run).
TEST_SUITES += test-web-e2e
.PHONY: test-web-e2e

test-web-e2e:
	@test -f web/dist/index.html || { echo "test-web-e2e: web/dist is not built; run make build" >&2; exit 1; }
	@cd web && node --test --test-reporter=spec e2e/*.test.mjs
