# Libraries of the Windows build that Debian has no mingw package of, made from sources on
# this machine: nlohmann-json (header-only) and GoogleTest.

# The header folder alone: /usr/include itself would put glibc's headers before mingw's.
set(ZORVU_NLOHMANN_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${ZORVU_NLOHMANN_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${ZORVU_NLOHMANN_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${ZORVU_NLOHMANN_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

if(ZORVU_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # Its own project defines GTest::gtest and GTest::gtest_main.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/third_party/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
