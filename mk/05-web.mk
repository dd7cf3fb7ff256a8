# Web half: built first, since the native program embeds web/dist.
BUILD_STEPS += web
TEST_SUITES += test-web

.PHONY: web test-web

# The bundle only: the types are checked once, by test-web (npm run build checks them first).
web:
	@cd web && npx vite build

test-web:
	@cd web && npm run --silent lint && npm run --silent typecheck && npx vitest run
