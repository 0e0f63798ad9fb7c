#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <thread>

#include "base/SpscFifo.h"
#include "publish/BrokerAddress.h"

struct mosquitto;

namespace vx {

// What a publisher needs to reach its broker.
struct PublisherSettings {
    BrokerAddress address;
    std::string clientId;  // empty: the library makes one
    std::string user, password;
    std::string caFile;  // TLS: empty trusts the system's CAs
    // The retained message the broker gives out for the bench when the connection
    // breaks without a goodbye; none with an empty topic.
    std::string willTopic, willPayload;
    // Waits between attempts: from the first, doubled after each failure, up to the last.
    std::chrono::milliseconds firstRetry{1000}, lastRetry{30000};
    // An attempt that has not been answered in this time counts as failed.
    std::chrono::milliseconds connectTimeout{10000};
};

struct OutgoingMessage {
    std::string topic, payload;
    bool retained = false;
    // Sent with quality of service 0 and only while connected: a live value that
    // cannot go out at once is worth nothing later.
    bool live = false;
    // How many data sets the message carries, for the counts of the status.
    int64_t dataSets = 0;
};

// Publishes messages to an MQTT broker on a thread of its own, so that the thread that
// hands them over never waits for the network. Messages other than live values go out
// with quality of service 1, in the order they were handed over, and leave the queue
// only when the broker has acknowledged them: a broken connection sends the rest again
// once it is back (the broker may then see one twice). It also sends the last retained
// message on the will's topic again, the bench's status, which the will has replaced
// meanwhile. The queue holds at most kQueueBytes of payloads; beyond, the oldest that
// have not been sent are dropped and counted.
//
// A broker that cannot be reached is tried again and again, with growing waits. One
// that refuses the user or password, or whose certificate is refused, is not, nor is a
// topic that MQTT does not allow: the publisher stops trying and says why.
class Publisher {
  public:
    enum class State { Connecting, Connected, Unreachable, Refused };
    // Messages on their way to the publisher's thread: a poll hands over two or three.
    static constexpr size_t kHandOverSlots = 4096;
    // About four minutes of a 1 ms run, a day and more of single shots.
    static constexpr size_t kQueueBytes = size_t{64} << 20;
    // Messages sent and not yet acknowledged.
    static constexpr size_t kInFlight = 100;

    explicit Publisher(PublisherSettings settings, size_t queueBytes = kQueueBytes);
    ~Publisher();
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    // Hand-over side: one thread, never waits. A message that finds the hand-over
    // full is dropped and counted.
    void Hand(OutgoingMessage message);
    // Hands over a last message, waits up to grace for the queue to be acknowledged,
    // and says goodbye to the broker. Later messages are not taken.
    void Finish(OutgoingMessage last, std::chrono::milliseconds grace);

    State CurrentState() const { return state_.load(std::memory_order_acquire); }
    // Why the broker refused, once the state is Refused.
    std::string Refusal() const;
    // Data sets handed over and not yet acknowledged.
    int64_t WaitingDataSets() const;
    // Data sets the broker has acknowledged, and those dropped from a full queue.
    int64_t SentDataSets() const { return sent_.load(std::memory_order_acquire); }
    int64_t DroppedDataSets() const { return dropped_.load(std::memory_order_acquire); }

  private:
    struct Queued {
        OutgoingMessage message;
        int mid = -1;  // while sent and not acknowledged
        bool acknowledged = false;
    };
    using Clock = std::chrono::steady_clock;

    void Run();
    void TakeHandedOver();
    void Enqueue(OutgoingMessage message);
    void Connect();
    void SendQueued();
    // A connection that broke while the broker ran has made it give out the last will
    // as the bench's status: the bench's own goes out again, unless a newer one waits.
    void RestoreStatus();
    void Acknowledged(int mid);
    // The connection is gone or never came: try again later, or never once refused.
    void Lost();
    // False once the attempt to connect has failed or run out of time.
    bool Connecting() const;
    void TlsFailed();
    // Takes a message out of the counts of those that wait.
    void Forget(const Queued& queued);
    void Refuse(std::string why);
    void Disconnect();

    static void OnConnect(mosquitto*, void* self, int code);
    static void OnDisconnect(mosquitto*, void* self, int code);
    static void OnPublish(mosquitto*, void* self, int mid);
    static void OnLog(mosquitto*, void* self, int level, const char* text);

    const PublisherSettings settings_;
    const size_t queueBytes_;
    SpscFifo<OutgoingMessage, kHandOverSlots + 1> handOver_;
    std::atomic<bool> finishing_{false};
    std::chrono::milliseconds grace_{0};
    std::atomic<State> state_{State::Connecting};
    // Written before state_ becomes Refused.
    std::string refusal_;
    std::atomic<int64_t> handed_{0};
    std::atomic<int64_t> sent_{0};
    std::atomic<int64_t> dropped_{0};

    // The publisher's thread only.
    mosquitto* client_ = nullptr;
    bool connected_ = false;
    bool broken_ = false;  // set by the library's callbacks, acted on after its loop
    std::string lastLibraryError_;
    std::deque<Queued> queue_;
    // The last retained message on the will's topic.
    std::optional<OutgoingMessage> status_;
    size_t queuedBytes_ = 0;
    size_t inFlight_ = 0;  // the first ones of the queue
    std::chrono::milliseconds retry_;
    Clock::time_point nextAttempt_;
    Clock::time_point attemptDeadline_;
    std::thread thread_;
};

}  // namespace vx
