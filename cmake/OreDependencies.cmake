# Third-party libraries, each wrapped once so that layers name a project target, not a package detail.
find_package(Threads REQUIRED)

find_package(msgpack REQUIRED CONFIG)
add_library(ore_msgpack INTERFACE)
target_link_libraries(ore_msgpack INTERFACE msgpackc-cxx)
# Header-only use: no Boost.
target_compile_definitions(ore_msgpack INTERFACE MSGPACK_NO_BOOST)

add_library(ore_asio INTERFACE)
target_compile_definitions(ore_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(ore_asio INTERFACE Threads::Threads)

if(NOT ORE_FUZZ)
  find_package(SQLite3 REQUIRED)
  find_package(PostgreSQL REQUIRED)
  find_package(OpenSSL REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
  find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
else()
  # The server's argument decoding is fuzzed too, and the server links the database and the hashing.
  find_package(SQLite3 REQUIRED)
  find_package(PostgreSQL REQUIRED)
  find_package(OpenSSL REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
endif()
