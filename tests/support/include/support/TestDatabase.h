#pragma once
// Fresh, empty databases for tests that run on both backends:
//
//   INSTANTIATE_TEST_SUITE_P(Backends, MySuite, ::testing::ValuesIn(support::backends()),
//                            support::backendName);
//   void SetUp() override { url_ = support::freshDatabaseOrSkip(GetParam()); ... }
//
// freshDatabaseOrSkip() skips the test (GTEST_SKIP) with the reason when PostgreSQL cannot run here,
// and fails it instead when CI=true.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace support {

// "sqlite" and "postgresql".
std::vector<std::string> backends();
// For test names: the backend itself.
std::string backendName(const ::testing::TestParamInfo<std::string>& info);

// A URL of a new empty database: a file in a temporary folder removed at exit, or a new database of the
// shared PostgreSQL cluster. Empty when the backend cannot run here (then *skipReason says why).
std::string freshDatabase(const std::string& backend, std::string* skipReason = nullptr);

// Whether PostgreSQL's absence must fail tests rather than skip them (CI=true).
bool postgresRequired();

}  // namespace support

// Declares `url` as a fresh database of `backend`, or skips (fails on CI) the current test.
#define ORE_FRESH_DATABASE_OR_SKIP(url, backend)                     \
  std::string url;                                                   \
  do {                                                               \
    std::string ore_skip_reason_;                                    \
    url = ::support::freshDatabase(backend, &ore_skip_reason_);      \
    if (url.empty()) {                                               \
      if (::support::postgresRequired()) FAIL() << ore_skip_reason_; \
      GTEST_SKIP() << ore_skip_reason_;                              \
    }                                                                \
  } while (false)
