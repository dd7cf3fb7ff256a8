# The stand-in back office and the end-to-end suites of the web half (headless Chromium against it).
TEST_SUITES += test-backoffice

.PHONY: test-backoffice backoffice-bundle

test-backoffice:
	@cd tools/backoffice && npm run --silent typecheck && npm test --silent

# The stand-in bundled once per run: each suite then starts it in well under a second, where the
# TypeScript sources take seconds to transpile at every start on a loaded machine.
BACKOFFICE_BUNDLE := $(abspath $(BUILD))/backoffice/standin.mjs

backoffice-bundle:
	@mkdir -p $(dir $(BACKOFFICE_BUNDLE)) && node tools/backoffice/bin/bundle.mjs $(BACKOFFICE_BUNDLE)

# Needs the built web half (make test builds before the suites run). A file running past its
# time-out (an hour: on a machine loaded far past its cores a file that progresses has taken more
# than fifteen minutes) fails with its name; the harness names a stuck test sooner.
TEST_SUITES += test-web-e2e
.PHONY: test-web-e2e

test-web-e2e: backoffice-bundle
	@test -f web/dist/index.html || { echo "test-web-e2e: web/dist is not built; run make build" >&2; exit 1; }
	@cd web && ZORVU_BACKOFFICE_BUNDLE=$(BACKOFFICE_BUNDLE) \
	  node --test --test-force-exit --test-timeout=3600000 --test-reporter=spec e2e/*.test.mjs
