# Web half: built first, since the native program embeds web/dist.
BUILD_STEPS += web
TEST_SUITES += test-web

.PHONY: web test-web

web:
	@cd web && npm run --silent build

test-web:
	@cd web && npm run --silent lint && npm run --silent typecheck && npx vitest run
