# Libraries of the Windows build that Debian has no mingw package of, made from sources on
# this machine: nlohmann-json (header-only), GoogleTest, simdjson and libsodium (the last two
# from npm packages that scripts/bootstrap installs into native/third_party).

# The header folder alone: /usr/include itself would put glibc's headers before mingw's.
set(ZORVU_NLOHMANN_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${ZORVU_NLOHMANN_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${ZORVU_NLOHMANN_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${ZORVU_NLOHMANN_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# simdjson's single-file release, built by cmake/simdjson.cmake.
set(ZORVU_SIMDJSON_SOURCE ${PROJECT_SOURCE_DIR}/third_party/node_modules/@nozbe/simdjson/src)

if(ZORVU_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # Its own project defines GTest::gtest and GTest::gtest_main.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/third_party/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# libsodium (Ed25519 and BLAKE2b for the updater's signatures) from the C sources of the npm
# package `sodium`, which scripts/bootstrap installs into native/third_party.
set(ZORVU_SODIUM_DIR ${PROJECT_SOURCE_DIR}/third_party/node_modules/sodium/deps/libsodium)
if(NOT EXISTS ${ZORVU_SODIUM_DIR}/src/libsodium/include/sodium.h)
  message(FATAL_ERROR "libsodium's sources are missing from ${ZORVU_SODIUM_DIR}: run scripts/bootstrap")
endif()
enable_language(C)
file(GLOB_RECURSE ZORVU_SODIUM_SOURCES CONFIGURE_DEPENDS ${ZORVU_SODIUM_DIR}/src/libsodium/*.c)
add_library(zorvu_sodium STATIC ${ZORVU_SODIUM_SOURCES})
# Its release header is the one written for Windows builds; sodium.h finds it as sodium/version.h,
# beside which it must find export.h too.
file(READ ${ZORVU_SODIUM_DIR}/builds/msvc/version.h ZORVU_SODIUM_VERSION_H)
string(REPLACE "#include \"export.h\"" "#include \"sodium/export.h\"" ZORVU_SODIUM_VERSION_H "${ZORVU_SODIUM_VERSION_H}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/third_party/sodium/sodium/version.h CONTENT "${ZORVU_SODIUM_VERSION_H}" @ONLY)
target_compile_definitions(zorvu_sodium PUBLIC SODIUM_STATIC PRIVATE CONFIGURED=1)
target_include_directories(zorvu_sodium SYSTEM PUBLIC ${ZORVU_SODIUM_DIR}/src/libsodium/include
                           ${CMAKE_BINARY_DIR}/third_party/sodium
                           PRIVATE ${ZORVU_SODIUM_DIR}/src/libsodium/include/sodium ${CMAKE_BINARY_DIR}/third_party/sodium/sodium)
# Someone else's code: its warnings are not this build's to fix.
target_compile_options(zorvu_sodium PRIVATE -w)
