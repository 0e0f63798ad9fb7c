// A 1 ms run published: every 100 ms poll builds one message of its 100 data sets and
// hands it to the publisher, which sends it to a broker of its own on this computer; a
// subscriber counts what arrives. Prints what was delivered per second, the CPU time of
// the process with and without the subscriber, the delay from hand-over to arrival, and the
// poll's time of building and handing against building alone (measured first, at the
// same pace: the program runs twice the seconds).
//     publish_bench [--seconds N, 60]
#include <mosquitto.h>
#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "publish/BenchMessages.h"
#include "publish/Publisher.h"
#include "support/MosquittoBroker.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kDataSetsPerPoll = 100;
constexpr auto kPoll = std::chrono::milliseconds(100);

const vx::InstrumentIdentity kIdentity{"D-4711", "S-42", "N", 500.0};
const vx::BenchTopics kTopics = vx::TopicsUnder("zemlometer/D-4711");

// The payload of poll `poll`: its data sets as the poll of a 1 ms run makes them.
std::string BuildPoll(int64_t poll) {
    vx::BenchJson dataSets = vx::BenchJson::array();
    for (int k = 0; k < kDataSetsPerPoll; ++k) {
        const int64_t number = poll * kDataSetsPerPoll + k + 1;
        const std::string v = " " + std::to_string(100 + number % 400) + ",25";
        vx::tDataListArray record{v, v, v, v, v, "1", "", "", "", 0.0};
        record.timeStamp = vx::MillisecondsToDateTime(1'796'000'000'000 + number);
        dataSets.push_back(
            vx::DataSetObject(record, number, vx::DataSetTrigger::Automatic, kIdentity, 60));
    }
    return vx::DataSetsPayload(dataSets);
}

// Counts the messages of the data-set topic on a network thread of its own, and notes
// when each arrived: the number of its first data set tells which poll made it.
class CountingSubscriber {
  public:
    CountingSubscriber(const vx::test::MosquittoBroker& broker, size_t polls) : arrivals_(polls) {
        client_ = mosquitto_new(nullptr, true, this);
        mosquitto_connect_callback_set(client_, [](mosquitto* client, void* self, int) {
            pthread_getcpuclockid(pthread_self(), &static_cast<CountingSubscriber*>(self)->cpu_);
            mosquitto_subscribe(client, nullptr, kTopics.dataSets.c_str(), 1);
        });
        mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
            static_cast<CountingSubscriber*>(self)->subscribed_.store(true);
        });
        mosquitto_message_callback_set(client_, OnMessage);
        if (mosquitto_connect(client_, broker.Host().c_str(), broker.Port(), 60) !=
            MOSQ_ERR_SUCCESS) {
            std::fprintf(stderr, "the subscriber cannot connect\n");
            std::exit(1);
        }
        mosquitto_loop_start(client_);
        while (!subscribed_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~CountingSubscriber() {
        mosquitto_disconnect(client_);
        mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }

    size_t Messages() const { return messages_.load(); }
    size_t DataSets() const { return dataSets_.load(); }
    size_t OutOfOrder() const { return outOfOrder_.load(); }
    // Of its network thread.
    Seconds CpuTime() const {
        timespec used{};
        clock_gettime(cpu_, &used);
        return Seconds(static_cast<double>(used.tv_sec) + used.tv_nsec * 1e-9);
    }
    std::vector<Clock::time_point> Arrivals() const {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

  private:
    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
        auto& subscriber = *static_cast<CountingSubscriber*>(self);
        const std::string_view payload(static_cast<const char*>(message->payload),
                                       static_cast<size_t>(message->payloadlen));
        size_t dataSets = 0;
        for (size_t at = payload.find("\"number\":"); at != std::string_view::npos;
             at = payload.find("\"number\":", at + 1)) {
            ++dataSets;
        }
        const auto first = payload.find("\"number\":");
        const int64_t number =
            first == std::string_view::npos
                ? 0
                : std::atoll(payload.data() + first + std::strlen("\"number\":"));
        const int64_t poll = (number - 1) / kDataSetsPerPoll;
        if (poll < subscriber.lastPoll_) {
            subscriber.outOfOrder_.fetch_add(1);
        }
        subscriber.lastPoll_ = poll;
        {
            std::lock_guard lock(subscriber.mutex_);
            if (poll >= 0 && static_cast<size_t>(poll) < subscriber.arrivals_.size()) {
                subscriber.arrivals_[static_cast<size_t>(poll)] = Clock::now();
            }
        }
        subscriber.dataSets_.fetch_add(dataSets);
        subscriber.messages_.fetch_add(1);
    }

    mosquitto* client_ = nullptr;
    clockid_t cpu_{};  // written before subscribed_
    std::atomic<bool> subscribed_{false};
    std::atomic<size_t> messages_{0}, dataSets_{0}, outOfOrder_{0};
    int64_t lastPoll_ = -1;  // the network thread's
    mutable std::mutex mutex_;
    std::vector<Clock::time_point> arrivals_;
};

Seconds ProcessCpuTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return Seconds(seconds(usage.ru_utime) + seconds(usage.ru_stime));
}

void PrintSpread(const char* what, std::vector<double> microseconds) {
    if (microseconds.empty()) {
        return;
    }
    std::sort(microseconds.begin(), microseconds.end());
    std::printf("%-34s min %9.1f  median %9.1f  max %9.1f us\n", what, microseconds.front(),
                microseconds[microseconds.size() / 2], microseconds.back());
}

// Building alone, at the same pace, so that both see the same caches and clock.
std::vector<double> BuildOnly(size_t polls) {
    std::vector<double> took;
    auto next = Clock::now();
    for (size_t poll = 0; poll < polls; ++poll) {
        const auto start = Clock::now();
        const std::string payload = BuildPoll(static_cast<int64_t>(poll));
        took.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        std::this_thread::sleep_until(next += kPoll);
    }
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    for (int k = 1; k + 1 < argc; ++k) {
        if (std::strcmp(argv[k], "--seconds") == 0) {
            seconds = std::atof(argv[k + 1]);
        }
    }
    const auto polls = static_cast<size_t>(seconds * 1000 / kPoll.count());
    if (polls == 0) {
        std::fprintf(stderr, "usage: publish_bench [--seconds N, at least 0.1]\n");
        return 2;
    }
    std::printf("%zu polls of %d data sets, one every %lld ms, %.0f s each way\n", polls,
                kDataSetsPerPoll, static_cast<long long>(kPoll.count()), seconds);

    const std::vector<double> buildOnly = BuildOnly(polls);
    mosquitto_lib_init();

    vx::test::MosquittoBroker broker;
    CountingSubscriber subscriber(broker, polls);
    vx::PublisherSettings settings;
    settings.address = {broker.Host(), broker.Port(), false};
    settings.willTopic = kTopics.status;
    settings.willPayload = vx::OfflinePayload();
    std::vector<double> buildAndHand, handOnly;
    std::vector<Clock::time_point> handed;
    size_t bytes = 0;
    Seconds cpuBefore{};
    Clock::time_point start;
    {
        // Connected long before a run, as at the bench.
        vx::Publisher publisher(settings);
        while (publisher.CurrentState() != vx::Publisher::State::Connected) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        cpuBefore = ProcessCpuTime();
        start = Clock::now();
        auto next = start;
        for (size_t poll = 0; poll < polls; ++poll) {
            const auto pollStart = Clock::now();
            std::string payload = BuildPoll(static_cast<int64_t>(poll));
            bytes += payload.size();
            const auto built = Clock::now();
            publisher.Hand({kTopics.dataSets, std::move(payload), false, false, kDataSetsPerPoll});
            handed.push_back(Clock::now());
            buildAndHand.push_back(
                std::chrono::duration<double, std::micro>(handed.back() - pollStart).count());
            handOnly.push_back(
                std::chrono::duration<double, std::micro>(handed.back() - built).count());
            std::this_thread::sleep_until(next += kPoll);
        }
        for (const auto deadline = Clock::now() + std::chrono::seconds(30);
             subscriber.Messages() < polls && Clock::now() < deadline;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        publisher.Finish({kTopics.status, vx::OfflinePayload(), true, false, 0},
                         std::chrono::seconds(5));
        std::printf("publisher: %lld data sets sent, %lld dropped, %lld waiting\n",
                    static_cast<long long>(publisher.SentDataSets()),
                    static_cast<long long>(publisher.DroppedDataSets()),
                    static_cast<long long>(publisher.WaitingDataSets()));
    }
    const std::vector<Clock::time_point> arrivals = subscriber.Arrivals();
    const auto last = *std::max_element(arrivals.begin(), arrivals.end());
    const Seconds elapsed = last - start;
    const Seconds cpu = ProcessCpuTime() - cpuBefore;
    const Seconds subscriberCpu = subscriber.CpuTime();

    std::printf("delivered: %zu messages, %zu data sets (%zu out of order), %.1f MB\n",
                subscriber.Messages(), subscriber.DataSets(), subscriber.OutOfOrder(),
                static_cast<double>(bytes) / 1e6);
    std::printf("rate: %.2f messages/s, %.1f data sets/s over %.1f s\n",
                static_cast<double>(subscriber.Messages()) / elapsed.count(),
                static_cast<double>(subscriber.DataSets()) / elapsed.count(), elapsed.count());
    std::printf(
        "CPU of the process: %.2f s, %.2f %% of one core; without the subscriber's "
        "thread %.2f s, %.2f %%\n",
        cpu.count(), 100 * cpu.count() / elapsed.count(), (cpu - subscriberCpu).count(),
        100 * (cpu - subscriberCpu).count() / elapsed.count());
    std::vector<double> delays;
    for (size_t poll = 0; poll < polls; ++poll) {
        if (arrivals[poll] != Clock::time_point{}) {
            delays.push_back(
                std::chrono::duration<double, std::micro>(arrivals[poll] - handed[poll]).count());
        }
    }
    PrintSpread("hand-over to arrival", delays);
    PrintSpread("poll, building and handing", buildAndHand);
    PrintSpread("  of it handing", handOnly);
    PrintSpread("poll, building only", buildOnly);
    return subscriber.Messages() == polls && subscriber.OutOfOrder() == 0 ? 0 : 1;
}
