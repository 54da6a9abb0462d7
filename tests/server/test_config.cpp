// The connection and writer settings: their defaults, and the environment over them.
#include <gtest/gtest.h>

#include "service/config.hpp"

namespace quiz::service {
namespace {

// The settings are handed over as a map, so the test needs no variables set in its own process.
TEST(Config, ConnectionCapsAndGraceTimeHaveDefaultsAndComeFromTheEnvironment) {
  Config d = loadConfig(std::nullopt, {});
  EXPECT_EQ(d.maxConnections, 10000u);
  EXPECT_EQ(d.maxConnectionsPerAddress, 64u);
  EXPECT_EQ(d.shutdownGraceMs, 10000u);
  Config e = loadConfig(std::nullopt, {{"QUIZ_MAX_CONNECTIONS", "500"},
                                       {"QUIZ_MAX_CONNECTIONS_PER_ADDRESS", "0"},
                                       {"QUIZ_SHUTDOWN_GRACE_MS", "2500"}});
  EXPECT_EQ(e.maxConnections, 500u);
  // Zero is a valid value here and switches the cap per address off.
  EXPECT_EQ(e.maxConnectionsPerAddress, 0u);
  EXPECT_EQ(e.shutdownGraceMs, 2500u);
}

TEST(Config, RequestPartLimitsHaveDefaults) {
  Config d = loadConfig(std::nullopt, {});
  EXPECT_EQ(d.trailerLimitBytes, 8192u);
  EXPECT_EQ(d.chunkExtensionLimitBytes, 256u);
  EXPECT_EQ(d.readBufferLimitBytes, 0u);  // the body limit and 16 KiB
}

TEST(Config, WriterSettingsHaveDefaultsAndComeFromTheEnvironment) {
  Config d = loadConfig(std::nullopt, {});
  EXPECT_EQ(d.writerBatchMax, 256u);
  EXPECT_EQ(d.checkpointPages, 1000);
  // 32 MiB, as 32 * 1024 * 1024 = 33554432; the override below is 1 MiB.
  EXPECT_EQ(d.journalSizeLimitBytes, 33554432);
  Config e = loadConfig(std::nullopt, {{"QUIZ_WRITER_BATCH_MAX", "32"},
                                       {"QUIZ_CHECKPOINT_PAGES", "250"},
                                       {"QUIZ_JOURNAL_SIZE_LIMIT_BYTES", "1048576"}});
  // Each override differs from its default, so a setting that ignored its variable would fail
  // here.
  EXPECT_EQ(e.writerBatchMax, 32u);
  EXPECT_EQ(e.checkpointPages, 250);
  EXPECT_EQ(e.journalSizeLimitBytes, 1048576);
  // Unlike the cap per address, a batch size of zero is not accepted: loading throws instead of
  // falling back to the default of 256.
  EXPECT_THROW(loadConfig(std::nullopt, {{"QUIZ_WRITER_BATCH_MAX", "0"}}), std::runtime_error);
}

}  // namespace
}  // namespace quiz::service
