# Web half: built first, since the native program embeds web/dist.
BUILD_STEPS += web
TEST_SUITES += test-web

.PHONY: web test-web

# The bundle only: the types are checked once, by test-web (npm run build checks them first).
# Built only when one of its inputs changed (folders count, for a file added or removed): an
# unchanged web/dist leaves the program that embeds it alone, so nothing is linked again.
WEB_INPUTS := $(shell find web/src web/packages web/public web/build 2>/dev/null) \
  $(wildcard web/index.html web/package.json web/package-lock.json web/vite.config.ts web/tsconfig.json web/.env)

web: web/dist/index.html

web/dist/index.html: $(WEB_INPUTS)
	@cd web && npx vite build

test-web:
	@cd web && npm run --silent lint && npm run --silent typecheck && npx vitest run
