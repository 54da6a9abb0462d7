// The connection settings: their defaults, and the environment over them.
#include <gtest/gtest.h>

#include "service/config.hpp"

namespace quiz::service {
namespace {

TEST(Config, ConnectionCapsAndGraceTimeHaveDefaultsAndComeFromTheEnvironment) {
  Config d = loadConfig(std::nullopt, {});
  EXPECT_EQ(d.maxConnections, 10000u);
  EXPECT_EQ(d.maxConnectionsPerAddress, 64u);
  EXPECT_EQ(d.shutdownGraceMs, 10000u);
  Config e = loadConfig(std::nullopt, {{"QUIZ_MAX_CONNECTIONS", "500"},
                                       {"QUIZ_MAX_CONNECTIONS_PER_ADDRESS", "0"},
                                       {"QUIZ_SHUTDOWN_GRACE_MS", "2500"}});
  EXPECT_EQ(e.maxConnections, 500u);
  EXPECT_EQ(e.maxConnectionsPerAddress, 0u);
  EXPECT_EQ(e.shutdownGraceMs, 2500u);
}

}  // namespace
}  // namespace quiz::service
