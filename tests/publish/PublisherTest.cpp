#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ctime>

#include <chrono>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "publish/Publisher.h"
#include "support/ChildProcess.h"
#include "support/MosquittoBroker.h"
#include "support/TestSubscriber.h"

namespace vx::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using State = Publisher::State;

const std::string kDataSets = "bench/data_sets";
const std::string kStatus = "bench/status";

// Short waits between attempts, so that a broker that is back is found at once.
PublisherSettings SettingsFor(BrokerAddress address) {
    PublisherSettings settings;
    settings.address = std::move(address);
    settings.willTopic = kStatus;
    settings.willPayload = "offline";
    settings.firstRetry = 20ms;
    settings.lastRetry = 200ms;
    return settings;
}

PublisherSettings SettingsFor(const MosquittoBroker& broker) {
    PublisherSettings settings =
        SettingsFor(BrokerAddress{broker.Host(), broker.Port(), broker.Options().tls});
    settings.user = broker.Options().user;
    settings.password = broker.Options().password;
    settings.caFile = broker.Options().tls ? broker.CaFile() : "";
    return settings;
}

// Where nothing answers unless a test makes it.
BrokerAddress Loopback(int port) {
    return {"127.0.0.1", port, false};
}

// A loopback port whose connections the system takes and nobody answers, as a broker
// that hangs.
class SilentListener {
  public:
    SilentListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no silent listener");
        }
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { close(fd_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return port_; }
    // Takes the next connection, within the deadline, and closes it at once, as a broker
    // that is restarting or full; false when none came.
    bool HangUpOnNext(int deadlineMs = 5000) {
        pollfd waiting{fd_, POLLIN, 0};
        if (poll(&waiting, 1, deadlineMs) != 1) {
            return false;
        }
        const int connection = accept(fd_, nullptr, nullptr);
        return connection >= 0 && close(connection) == 0;
    }

  private:
    int fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int port_ = 0;
};

// A message of `dataSets` data sets whose payload is its number n, padded with blanks
// to `bytes`.
OutgoingMessage Numbered(int n, int64_t dataSets = 1, size_t bytes = 0) {
    std::string payload = std::to_string(n);
    payload.resize(std::max(bytes, payload.size()), ' ');
    return {kDataSets, payload, false, false, dataSets};
}

// Polls the condition until it holds (true) or the deadline has passed (false).
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 10s) {
    for (const auto end = Clock::now() + deadline; !condition();) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

bool Becomes(const Publisher& publisher, State state) {
    return Eventually([&] { return publisher.CurrentState() == state; });
}

std::vector<ReceivedMessage> On(const std::vector<ReceivedMessage>& messages,
                                const std::string& topic) {
    std::vector<ReceivedMessage> on;
    for (const ReceivedMessage& message : messages) {
        if (message.topic == topic) {
            on.push_back(message);
        }
    }
    return on;
}

// What the broker keeps on a topic for whoever subscribes later; empty when it keeps
// nothing.
std::string Kept(const MosquittoBroker& broker, const std::string& topic) {
    TestSubscriber late(broker, topic);
    const std::vector<ReceivedMessage> kept = late.WaitFor(1);
    EXPECT_TRUE(kept.size() == 1 && kept[0].retained);
    return kept.empty() ? std::string() : kept[0].payload;
}

// The numbers in the order they first came: QoS 1 may deliver a message twice, so a
// repeat is passed over.
std::vector<int> NumbersInOrder(const std::vector<ReceivedMessage>& messages) {
    std::vector<int> firsts;
    std::set<int> seen;
    for (const ReceivedMessage& message : messages) {
        const int n = std::stoi(message.payload);
        if (seen.insert(n).second) {
            firsts.push_back(n);
        }
    }
    return firsts;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n < to; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(PublisherTest, DeliversDataSetsInOrderWithTheirPayloadsAndKeepsTheStatus) {
    MosquittoBroker broker;
    TestSubscriber subscriber(broker, "bench/#");
    Publisher publisher(SettingsFor(broker));
    ASSERT_TRUE(Becomes(publisher, State::Connected));

    const std::vector<OutgoingMessage> dataSets = {
        {kDataSets, R"({"number":1})", false, false, 1},
        {kDataSets, std::string("zero\0inside", 11), false, false, 3},
        {kDataSets, std::string(300'000, '7'), false, false, 100},
    };
    publisher.Hand({kStatus, R"({"state":"ready"})", true, false, 0});
    for (const OutgoingMessage& message : dataSets) {
        publisher.Hand(message);
    }
    publisher.Hand({"bench/live", R"({"mean":12.5})", false, true, 0});

    const std::vector<ReceivedMessage> got = subscriber.WaitFor(5);
    const std::vector<ReceivedMessage> gotDataSets = On(got, kDataSets);
    ASSERT_EQ(gotDataSets.size(), dataSets.size());
    for (size_t k = 0; k < dataSets.size(); ++k) {
        EXPECT_EQ(gotDataSets[k].payload, dataSets[k].payload) << k;
        EXPECT_EQ(gotDataSets[k].qos, 1) << k;
    }
    ASSERT_EQ(On(got, "bench/live").size(), 1u);
    EXPECT_EQ(On(got, "bench/live")[0].qos, 0);
    ASSERT_TRUE(Eventually([&] { return publisher.SentDataSets() == 104; }))
        << publisher.SentDataSets();
    EXPECT_EQ(publisher.WaitingDataSets(), 0);
    EXPECT_EQ(publisher.DroppedDataSets(), 0);

    TestSubscriber late(broker, kStatus);
    const std::vector<ReceivedMessage> kept = late.WaitFor(1);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].payload, R"({"state":"ready"})");
    EXPECT_TRUE(kept[0].retained);
    EXPECT_EQ(kept[0].qos, 1);
}

class BrokerRestart : public ::testing::TestWithParam<bool> {};

// The broker goes away in the middle of a stream and comes back with its persistence: the
// subscriber's session keeps what it has not yet taken, the publisher sends again what
// the broker had not acknowledged. A TLS connection that breaks is no refusal.
TEST_P(BrokerRestart, LosesNothingAndKeepsTheOrder) {
    MosquittoBroker broker({.tls = GetParam()});
    TestSubscriber subscriber(broker, kDataSets, true);
    Publisher publisher(SettingsFor(broker));
    ASSERT_TRUE(Becomes(publisher, State::Connected));

    int n = 0;
    for (; n < 100; ++n) {
        publisher.Hand(Numbered(n));
    }
    broker.Stop();
    ASSERT_TRUE(Becomes(publisher, State::Unreachable));
    for (; n < 200; ++n) {
        publisher.Hand(Numbered(n));
    }
    broker.Start();
    ASSERT_TRUE(Becomes(publisher, State::Connected));
    for (; n < 300; ++n) {
        publisher.Hand(Numbered(n));
    }

    ASSERT_TRUE(Eventually([&] { return publisher.SentDataSets() == 300; }))
        << publisher.SentDataSets();
    EXPECT_EQ(publisher.WaitingDataSets(), 0);
    ASSERT_TRUE(Eventually([&] { return NumbersInOrder(subscriber.Received()).size() >= 300; }));
    EXPECT_EQ(NumbersInOrder(subscriber.Received()), Range(0, 300));
}

INSTANTIATE_TEST_SUITE_P(PublisherTest, BrokerRestart, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tls" : "Plain";
                         });

// Ten payloads of 100 bytes fill the queue exactly; nobody listens, so each later one
// pushes out the oldest.
TEST(PublisherTest, FullQueueDropsTheOldestAndSendsTheNewestOnceTheBrokerIsUp) {
    MosquittoBroker broker;
    TestSubscriber subscriber(broker, kDataSets, true);
    broker.Stop();
    Publisher publisher(SettingsFor(broker), 1000);
    for (int n = 0; n < 50; ++n) {
        publisher.Hand(Numbered(n, 2, 100));
    }
    ASSERT_TRUE(Eventually([&] { return publisher.DroppedDataSets() == 80; }))
        << publisher.DroppedDataSets();
    EXPECT_EQ(publisher.WaitingDataSets(), 20);
    ASSERT_TRUE(Becomes(publisher, State::Unreachable));

    broker.Start();
    ASSERT_TRUE(Eventually([&] { return publisher.SentDataSets() == 20; }))
        << publisher.SentDataSets();
    EXPECT_EQ(publisher.WaitingDataSets() + publisher.SentDataSets() + publisher.DroppedDataSets(),
              100);
    const std::vector<ReceivedMessage> got = subscriber.WaitFor(10);
    EXPECT_EQ(NumbersInOrder(got), Range(40, 50));
}

TEST(PublisherTest, HandingOverNeverWaitsForTheNetwork) {
    Publisher publisher(SettingsFor(Loopback(FreeLoopbackPort())));
    const auto start = Clock::now();
    for (int n = 0; n < 10'000; ++n) {
        publisher.Hand(Numbered(n, 1, 200));
    }
    EXPECT_LT(Clock::now() - start, 1s);
    // Those that found the hand-over full are counted too.
    EXPECT_EQ(publisher.WaitingDataSets() + publisher.DroppedDataSets(), 10'000);
}

struct ReachCase {
    const char* name;
    BrokerOptions broker;
    std::function<void(PublisherSettings&)> change;
};

class Reaches : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reaches, TheBrokerAndDelivers) {
    MosquittoBroker broker(GetParam().broker);
    TestSubscriber subscriber(broker, kDataSets);
    PublisherSettings settings = SettingsFor(broker);
    GetParam().change(settings);
    Publisher publisher(settings);
    publisher.Hand(Numbered(7));
    const std::vector<ReceivedMessage> got = subscriber.WaitFor(1);
    ASSERT_EQ(got.size(), 1u) << broker.Log();
    EXPECT_EQ(got[0].payload, "7");
    EXPECT_EQ(publisher.CurrentState(), State::Connected);
}

INSTANTIATE_TEST_SUITE_P(
    PublisherTest, Reaches,
    ::testing::Values(
        // Trusted through the authority given, and taking one user only.
        ReachCase{"TlsWithUserAndPassword",
                  {.tls = true, .user = "bench", .password = "s3cret"},
                  [](PublisherSettings&) {}},
        ReachCase{"WithoutLastWill", {}, [](PublisherSettings& s) { s.willTopic.clear(); }}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

struct RefusalCase {
    const char* name;
    BrokerOptions broker;
    std::function<void(PublisherSettings&, const MosquittoBroker&)> change;
    std::vector<std::string> reasonWords;
    size_t connections = 1;  // that the broker sees
    std::string topic = kDataSets;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Trying again would not help: one attempt, then the publisher says why and stops.
TEST_P(Refusals, OneAttemptThenTheReason) {
    const RefusalCase& refusal = GetParam();
    MosquittoBroker broker(refusal.broker);
    PublisherSettings settings = SettingsFor(broker);
    settings.firstRetry = 50ms;
    refusal.change(settings, broker);
    Publisher publisher(settings);
    OutgoingMessage message = Numbered(1);
    message.topic = refusal.topic;
    publisher.Hand(message);
    ASSERT_TRUE(Becomes(publisher, State::Refused)) << broker.Log();
    for (const std::string& word : refusal.reasonWords) {
        EXPECT_NE(publisher.Refusal().find(word), std::string::npos)
            << word << " not in: " << publisher.Refusal();
    }
    // A publisher that tried again would have made five more attempts by now.
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(Count(broker.Log(), "New connection from"), refusal.connections) << broker.Log();
    EXPECT_EQ(publisher.CurrentState(), State::Refused);
    // What waited, and what comes later, is not published and is counted so.
    publisher.Hand(Numbered(2, 3));
    EXPECT_TRUE(Eventually([&] { return publisher.DroppedDataSets() == 4; }));
    EXPECT_EQ(publisher.WaitingDataSets(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    PublisherTest, Refusals,
    ::testing::Values(
        RefusalCase{"WrongPassword",
                    {.user = "bench", .password = "s3cret"},
                    [](PublisherSettings& s, const MosquittoBroker&) { s.password = "secret"; },
                    {"user name", "password"}},
        RefusalCase{"NoUser",
                    {.user = "bench", .password = "s3cret"},
                    [](PublisherSettings& s, const MosquittoBroker&) { s.user.clear(); },
                    {"user name", "password"}},
        RefusalCase{"ForeignAuthority",
                    {.tls = true},
                    [](PublisherSettings& s, const MosquittoBroker& broker) {
                        s.caFile = broker.ForeignCaFile();
                    },
                    {"TLS", "certificate"}},
        RefusalCase{"MissingAuthorityFile",
                    {.tls = true},
                    [](PublisherSettings& s, const MosquittoBroker& broker) {
                        s.caFile = broker.CaFile() + ".gone";
                    },
                    {"CA file", ".gone"},
                    0},
        RefusalCase{"WildcardInTopic",
                    {},
                    [](PublisherSettings&, const MosquittoBroker&) {},
                    {"bench/+/data_sets"},
                    1,
                    "bench/+/data_sets"},
        // A prefix written in Latin-1.
        RefusalCase{"TopicNotUtf8",
                    {},
                    [](PublisherSettings&, const MosquittoBroker&) {},
                    {"bench/m\xe4rz", "UTF-8"},
                    1,
                    "bench/m\xe4rz"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Trying again may help here: no refusal.
TEST(PublisherTest, NoAnswerIsUnreachable) {
    SilentListener silent;
    for (const int port : {FreeLoopbackPort(), silent.Port()}) {
        SCOPED_TRACE(port == silent.Port() ? "nobody answers" : "nothing listens");
        PublisherSettings settings = SettingsFor(Loopback(port));
        settings.connectTimeout = 200ms;
        Publisher publisher(settings);
        ASSERT_TRUE(Becomes(publisher, State::Unreachable));
        EXPECT_EQ(publisher.Refusal(), "");
    }
}

// A handshake the other side breaks off may go through next time: no refusal.
TEST(PublisherTest, TlsHandshakeBrokenOffIsTriedAgain) {
    SilentListener listener;
    PublisherSettings settings = SettingsFor(BrokerAddress{"localhost", listener.Port(), true});
    settings.firstRetry = 5s;
    Publisher publisher(settings);
    ASSERT_TRUE(listener.HangUpOnNext());
    ASSERT_TRUE(Eventually([&] { return publisher.CurrentState() == State::Unreachable; }, 5s));
    EXPECT_EQ(publisher.Refusal(), "");
}

// With TLS a failed connect shows only in the handshake, which the library keeps
// trying at once: the failure is seen on the socket, long before the attempt's time
// is up, and the waiting costs no processor time to speak of.
TEST(PublisherTest, TlsBrokerNotThereIsUnreachableAtOnce) {
    PublisherSettings settings = SettingsFor(BrokerAddress{"localhost", FreeLoopbackPort(), true});
    settings.firstRetry = 5s;  // one attempt in the time looked at
    const std::clock_t cpuBefore = std::clock();
    Publisher publisher(settings);
    ASSERT_TRUE(Eventually([&] { return publisher.CurrentState() == State::Unreachable; }, 2s));
    std::this_thread::sleep_for(1s);
    EXPECT_LT(static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC, 0.3);
    EXPECT_EQ(publisher.Refusal(), "");
}

// Killed, the bench cannot say goodbye: the broker gives out its last will, kept for
// whoever subscribes later.
TEST(PublisherTest, BrokerGivesOutTheLastWillOfAKilledBench) {
    MosquittoBroker broker;
    // Forked while this process has no other thread, so that the child may start its own.
    const pid_t bench = fork();
    ASSERT_GE(bench, 0);
    if (bench == 0) {
        // The child never returns into the test, whatever happens: it waits to be killed.
        try {
            Publisher publisher(SettingsFor(broker));
            publisher.Hand({kStatus, "online", true, false, 0});
            while (true) {
                pause();
            }
        } catch (...) {
        }
        _exit(1);
    }
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } reaper{bench};

    TestSubscriber subscriber(broker, kStatus);
    const std::vector<ReceivedMessage> online = subscriber.WaitFor(1);
    ASSERT_EQ(online.size(), 1u);
    EXPECT_EQ(online[0].payload, "online");
    kill(bench, SIGKILL);

    const std::vector<ReceivedMessage> got = subscriber.WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].payload, "offline");
    EXPECT_EQ(Kept(broker, kStatus), "offline");
}

// The broker gives out the last will whenever a connection breaks while it runs, here
// because another client takes the bench's client id. Connected again, the bench's
// status is the one kept again.
TEST(PublisherTest, StatusComesBackAfterTheWillOfABrokenConnection) {
    MosquittoBroker broker;
    TestSubscriber subscriber(broker, kStatus);
    PublisherSettings settings = SettingsFor(broker);
    settings.clientId = "bench-pushed-out";
    Publisher publisher(settings);
    publisher.Hand({kStatus, "ready", true, false, 0});
    ASSERT_EQ(subscriber.WaitFor(1).size(), 1u);

    RunCommand({"mosquitto_pub", "-h", broker.Host(), "-p", std::to_string(broker.Port()), "-i",
                settings.clientId, "-t", "elsewhere", "-m", "x"});
    const std::vector<ReceivedMessage> got = subscriber.WaitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].payload, "offline");
    EXPECT_EQ(got[2].payload, "ready");
    EXPECT_EQ(Kept(broker, kStatus), "ready");
    EXPECT_EQ(publisher.CurrentState(), State::Connected);
}

TEST(PublisherTest, FinishSendsEverythingThenSaysGoodbyeWithoutTheWill) {
    MosquittoBroker broker;
    TestSubscriber subscriber(broker, "bench/#");
    PublisherSettings settings = SettingsFor(broker);
    settings.clientId = "bench-finishing";
    Publisher publisher(settings);
    for (int n = 0; n < 20; ++n) {
        publisher.Hand(Numbered(n));
    }
    publisher.Finish({kStatus, "closed", true, false, 0}, 5s);
    EXPECT_EQ(publisher.SentDataSets(), 20);
    EXPECT_EQ(publisher.WaitingDataSets(), 0);
    publisher.Hand(Numbered(20));  // not taken any more
    EXPECT_EQ(publisher.WaitingDataSets(), 0);

    ASSERT_TRUE(Eventually([&] {
        return broker.Log().find("Client bench-finishing disconnected.") != std::string::npos;
    })) << broker.Log();
    // A message from elsewhere after the goodbye: a last will would have come before it.
    ASSERT_EQ(RunCommand({"mosquitto_pub", "-h", broker.Host(), "-p", std::to_string(broker.Port()),
                          "-t", "bench/end", "-m", "end"})
                  .exitCode,
              0);
    const std::vector<ReceivedMessage> got = subscriber.WaitFor(22);
    ASSERT_EQ(got.size(), 22u);
    EXPECT_EQ(NumbersInOrder(On(got, kDataSets)), Range(0, 20));
    EXPECT_EQ(got[20].topic, kStatus);
    EXPECT_EQ(got[20].payload, "closed");
    EXPECT_EQ(got[21].topic, "bench/end");

    EXPECT_EQ(Kept(broker, kStatus), "closed");
}

TEST(PublisherTest, FinishWithoutBrokerReturnsAfterTheGrace) {
    Publisher publisher(SettingsFor(Loopback(FreeLoopbackPort())));
    publisher.Hand(Numbered(1, 5));
    const auto start = Clock::now();
    publisher.Finish({kStatus, "closed", true, false, 0}, 300ms);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 600ms);
    EXPECT_EQ(publisher.WaitingDataSets(), 5);
}

}  // namespace
}  // namespace vx::test
