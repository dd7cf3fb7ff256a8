# The JSON parser of the bridge's calls, as the target `zorvu_simdjson`.
# Debian's libsimdjson-dev by default; a cross build (mingw-w64, say) that has no such package
# sets ZORVU_SIMDJSON_SOURCE to a folder holding the parser's single-file release
# (simdjson.h and simdjson.cpp), which is then compiled here as a static library.
set(ZORVU_SIMDJSON_SOURCE "" CACHE PATH "Folder with simdjson.h and simdjson.cpp to build the parser from")
if(ZORVU_SIMDJSON_SOURCE)
  add_library(zorvu_simdjson STATIC ${ZORVU_SIMDJSON_SOURCE}/simdjson.cpp)
  target_include_directories(zorvu_simdjson SYSTEM PUBLIC ${ZORVU_SIMDJSON_SOURCE})
  # Exceptions stay on (the default); the code checks error codes and throws none itself.
  target_compile_options(zorvu_simdjson PRIVATE -w)
else()
  find_package(simdjson 3.0 REQUIRED)
  add_library(zorvu_simdjson INTERFACE)
  target_link_libraries(zorvu_simdjson INTERFACE simdjson::simdjson)
endif()
