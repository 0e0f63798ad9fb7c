#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/MosquittoBroker.h"
#include "support/TestSubscriber.h"

namespace vx::test {
namespace {

// Publishes one message with Mosquitto's command-line client, which checks the broker's
// certificate and host name when given an authority.
CommandResult Publish(const MosquittoBroker& broker, const std::string& topic,
                      const std::string& payload, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{
        "mosquitto_pub", "-h", broker.Host(), "-p", std::to_string(broker.Port()), "-t",
        topic,           "-m", payload};
    args.insert(args.end(), more.begin(), more.end());
    return RunCommand(args);
}

TEST(BrokerFixtureTest, SubscriberSeesTopicPayloadQosAndRetainFlag) {
    MosquittoBroker broker;
    EXPECT_EQ(broker.Address(), "mqtt://127.0.0.1:" + std::to_string(broker.Port()));
    TestSubscriber live(broker, "vx/#");
    ASSERT_EQ(Publish(broker, "vx/status", "online", {"-q", "1", "-r"}).exitCode, 0);
    ASSERT_EQ(Publish(broker, "vx/live", "").exitCode, 0);

    const std::vector<ReceivedMessage> got = live.WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].topic, "vx/status");
    EXPECT_EQ(got[0].payload, "online");
    EXPECT_EQ(got[0].qos, 1);
    EXPECT_FALSE(got[0].retained) << "a message passed on live is not marked retained";
    EXPECT_EQ(got[1].topic, "vx/live");
    EXPECT_EQ(got[1].payload, "");
    EXPECT_EQ(got[1].qos, 0);

    TestSubscriber late(broker, "vx/status");
    const std::vector<ReceivedMessage> kept = late.WaitFor(1);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].payload, "online");
    EXPECT_TRUE(kept[0].retained);
}

TEST(BrokerFixtureTest, TlsBrokerIsTrustedThroughItsAuthorityOnly) {
    MosquittoBroker broker({.tls = true});
    EXPECT_EQ(broker.Address(), "mqtts://localhost:" + std::to_string(broker.Port()));
    TestSubscriber subscriber(broker, "vx/#");

    const CommandResult trusted = Publish(broker, "vx/a", "sealed", {"--cafile", broker.CaFile()});
    EXPECT_EQ(trusted.exitCode, 0) << trusted.output;
    const CommandResult foreign =
        Publish(broker, "vx/a", "doubted", {"--cafile", broker.ForeignCaFile()});
    EXPECT_NE(foreign.exitCode, 0) << foreign.output;
    EXPECT_NE(Publish(broker, "vx/a", "plain").exitCode, 0);

    const std::vector<ReceivedMessage> got = subscriber.WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].payload, "sealed");
}

TEST(BrokerFixtureTest, BrokerWithUserTakesOnlyItsPassword) {
    MosquittoBroker broker({.user = "bench", .password = "s3cret"});
    TestSubscriber subscriber(broker, "vx/#");

    EXPECT_EQ(Publish(broker, "vx/a", "right", {"-u", "bench", "-P", "s3cret"}).exitCode, 0);
    EXPECT_NE(Publish(broker, "vx/a", "wrong", {"-u", "bench", "-P", "secret"}).exitCode, 0);
    EXPECT_NE(Publish(broker, "vx/a", "anonymous").exitCode, 0);

    const std::vector<ReceivedMessage> got = subscriber.WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].payload, "right");
}

// The message is published while the subscriber is away (it tries again a second after
// the broker left): it reaches it only if the restarted broker kept its session.
TEST(BrokerFixtureTest, RestartKeepsPersistentSubscriptionAndQueuedMessages) {
    MosquittoBroker broker;
    TestSubscriber subscriber(broker, "vx/#", true);
    broker.Stop();
    EXPECT_NE(Publish(broker, "vx/a", "lost").exitCode, 0);
    broker.Start();
    ASSERT_EQ(Publish(broker, "vx/a", "queued", {"-q", "1"}).exitCode, 0);

    const std::vector<ReceivedMessage> got = subscriber.WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].payload, "queued");
    EXPECT_EQ(got[0].qos, 1);
}

}  // namespace
}  // namespace vx::test
