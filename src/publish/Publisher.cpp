#include "publish/Publisher.h"

#include <mosquitto.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace vx {

namespace {

// How long the thread waits for the network, or rests without a connection, before it
// looks at the hand-over again.
constexpr int kTickMs = 10;
// Seconds without traffic before the broker counts the bench as gone and gives out its
// last will.
constexpr int kKeepAliveSeconds = 15;

// A socket whose connect has ended without a connection: one still connecting cannot be
// written to yet, a connected one has a peer.
bool ConnectFailed(int socket) {
    pollfd ready{socket, POLLOUT, 0};
    if (socket < 0 || poll(&ready, 1, 0) != 1) {
        return false;
    }
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    return (ready.revents & (POLLERR | POLLHUP)) != 0 ||
           getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0;
}

void InitLibraryOnce() {
    static const int initialised = mosquitto_lib_init();
    (void)initialised;
}

// The library says little about a refused certificate in its return codes; its log
// carries the reason OpenSSL gave.
std::string TlsReason(const std::string& libraryError) {
    const std::string prefix = "the TLS connection failed";
    return libraryError.empty() ? prefix : prefix + " (" + libraryError + ")";
}

}  // namespace

Publisher::Publisher(PublisherSettings settings, size_t queueBytes)
    : settings_(std::move(settings)),
      queueBytes_(queueBytes),
      retry_(settings_.firstRetry),
      nextAttempt_(Clock::now()) {
    InitLibraryOnce();
    thread_ = std::thread([this] { Run(); });
}

Publisher::~Publisher() {
    if (thread_.joinable()) {
        finishing_.store(true, std::memory_order_release);
        thread_.join();
    }
}

void Publisher::Hand(OutgoingMessage message) {
    if (finishing_.load(std::memory_order_acquire)) {
        return;
    }
    const int64_t dataSets = message.dataSets;
    handed_.fetch_add(dataSets, std::memory_order_acq_rel);
    if (!handOver_.Push(std::move(message))) {
        dropped_.fetch_add(dataSets, std::memory_order_acq_rel);
    }
}

void Publisher::Finish(OutgoingMessage last, std::chrono::milliseconds grace) {
    Hand(std::move(last));
    grace_ = grace;
    finishing_.store(true, std::memory_order_release);
    thread_.join();
}

std::string Publisher::Refusal() const {
    return CurrentState() == State::Refused ? refusal_ : std::string();
}

int64_t Publisher::WaitingDataSets() const {
    return handed_.load(std::memory_order_acquire) - SentDataSets() - DroppedDataSets();
}

void Publisher::Run() {
    std::optional<Clock::time_point> finishBy;
    while (true) {
        TakeHandedOver();
        if (finishing_.load(std::memory_order_acquire)) {
            finishBy = finishBy.value_or(Clock::now() + grace_);
            if (queue_.empty() || CurrentState() == State::Refused || Clock::now() >= *finishBy) {
                break;
            }
        }
        if (client_ == nullptr) {
            if (CurrentState() != State::Refused && Clock::now() >= nextAttempt_) {
                Connect();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
            }
            continue;
        }
        if (connected_) {
            SendQueued();
        }
        const auto looked = Clock::now();
        const int result = mosquitto_loop(client_, kTickMs, 1);
        if (result == MOSQ_ERR_TLS) {
            TlsFailed();
        }
        if (result != MOSQ_ERR_SUCCESS || broken_ || (!connected_ && !Connecting())) {
            Lost();
        } else if (!connected_ && Clock::now() - looked < std::chrono::milliseconds(1)) {
            // A TLS handshake on a socket whose connect failed comes back at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
        }
    }
    Disconnect();
}

void Publisher::TakeHandedOver() {
    OutgoingMessage message;
    while (handOver_.Pop(message)) {
        if (CurrentState() == State::Refused) {
            dropped_.fetch_add(message.dataSets, std::memory_order_acq_rel);
        } else if (!message.live) {
            Enqueue(std::move(message));
        } else if (connected_) {
            mosquitto_publish(client_, nullptr, message.topic.c_str(),
                              static_cast<int>(message.payload.size()), message.payload.data(), 0,
                              message.retained);
        }
    }
}

void Publisher::Enqueue(OutgoingMessage message) {
    if (message.retained && message.topic == settings_.willTopic) {
        status_ = message;
    }
    queuedBytes_ += message.payload.size();
    queue_.push_back({std::move(message)});
    // The oldest that have not gone out make room; those in flight are on their way.
    while (queuedBytes_ > queueBytes_ && queue_.size() > inFlight_) {
        const auto oldest = queue_.begin() + static_cast<std::ptrdiff_t>(inFlight_);
        Forget(*oldest);
        queue_.erase(oldest);
    }
}

// One the broker acknowledged before the connection broke counts as sent.
void Publisher::Forget(const Queued& queued) {
    queuedBytes_ -= queued.message.payload.size();
    (queued.acknowledged ? sent_ : dropped_)
        .fetch_add(queued.message.dataSets, std::memory_order_acq_rel);
}

void Publisher::Connect() {
    client_ = mosquitto_new(settings_.clientId.empty() ? nullptr : settings_.clientId.c_str(), true,
                            this);
    if (client_ == nullptr) {
        Refuse(std::string("no MQTT client can be made: ") + std::strerror(errno));
        return;
    }
    mosquitto_connect_callback_set(client_, OnConnect);
    mosquitto_disconnect_callback_set(client_, OnDisconnect);
    mosquitto_publish_callback_set(client_, OnPublish);
    mosquitto_log_callback_set(client_, OnLog);
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_max_inflight_messages_set(client_, kInFlight);
    if (!settings_.user.empty()) {
        mosquitto_username_pw_set(
            client_, settings_.user.c_str(),
            settings_.password.empty() ? nullptr : settings_.password.c_str());
    }
    // The library takes an empty topic, and the broker then ends every connection as a
    // protocol error.
    if (!settings_.willTopic.empty()) {
        mosquitto_will_set(client_, settings_.willTopic.c_str(),
                           static_cast<int>(settings_.willPayload.size()),
                           settings_.willPayload.data(), 1, true);
    }
    if (settings_.address.tls) {
        const bool systemCas = settings_.caFile.empty();
        const int result =
            mosquitto_tls_set(client_, systemCas ? nullptr : settings_.caFile.c_str(),
                              systemCas ? "/etc/ssl/certs" : nullptr, nullptr, nullptr, nullptr);
        if (result != MOSQ_ERR_SUCCESS) {
            Refuse("the CA file " + settings_.caFile + " cannot be used");
            Lost();
            return;
        }
    }
    lastLibraryError_.clear();
    attemptDeadline_ = Clock::now() + settings_.connectTimeout;
    const int result = mosquitto_connect_async(client_, settings_.address.host.c_str(),
                                               settings_.address.port, kKeepAliveSeconds);
    if (result == MOSQ_ERR_TLS) {
        TlsFailed();
    }
    if (result != MOSQ_ERR_SUCCESS) {
        Lost();
    }
}

bool Publisher::Connecting() const {
    return !ConnectFailed(mosquitto_socket(client_)) && Clock::now() < attemptDeadline_;
}

// A certificate that does not verify stays so; a handshake the other side broke off
// (a broker restarting or full) is tried again.
void Publisher::TlsFailed() {
    if (lastLibraryError_.find("certificate") != std::string::npos) {
        Refuse(TlsReason(lastLibraryError_));
    }
}

void Publisher::SendQueued() {
    while (inFlight_ < queue_.size() && inFlight_ < kInFlight) {
        Queued& next = queue_[inFlight_];
        if (!next.acknowledged) {
            const OutgoingMessage& m = next.message;
            const int result = mosquitto_publish(client_, &next.mid, m.topic.c_str(),
                                                 static_cast<int>(m.payload.size()),
                                                 m.payload.data(), 1, m.retained);
            // No connection takes such a topic: trying again would send nothing, ever.
            if (result == MOSQ_ERR_INVAL) {
                Refuse("nothing can be published to the topic " + m.topic +
                       ": it is empty, too long or holds \"+\" or \"#\"");
                return;
            }
            if (result == MOSQ_ERR_MALFORMED_UTF8) {
                Refuse("nothing can be published to the topic " + m.topic +
                       ": it is no UTF-8 text");
                return;
            }
            if (result != MOSQ_ERR_SUCCESS) {
                broken_ = true;
                return;
            }
        }
        ++inFlight_;
    }
}

void Publisher::RestoreStatus() {
    const bool newerWaits = std::any_of(queue_.begin(), queue_.end(), [this](const Queued& q) {
        return q.message.retained && q.message.topic == settings_.willTopic;
    });
    if (status_ && !newerWaits) {
        mosquitto_publish(client_, nullptr, status_->topic.c_str(),
                          static_cast<int>(status_->payload.size()), status_->payload.data(), 1,
                          true);
    }
}

void Publisher::Acknowledged(int mid) {
    const auto flying = queue_.begin() + static_cast<std::ptrdiff_t>(inFlight_);
    const auto it = std::find_if(
        queue_.begin(), flying, [mid](const Queued& q) { return q.mid == mid && !q.acknowledged; });
    if (it == flying) {
        return;  // a live value's, or one of a connection that has gone
    }
    it->acknowledged = true;
    while (!queue_.empty() && queue_.front().acknowledged) {
        queuedBytes_ -= queue_.front().message.payload.size();
        sent_.fetch_add(queue_.front().message.dataSets, std::memory_order_acq_rel);
        queue_.pop_front();
        if (inFlight_ > 0) {
            --inFlight_;
        }
    }
}

void Publisher::Lost() {
    mosquitto_destroy(client_);
    client_ = nullptr;
    connected_ = false;
    broken_ = false;
    // What the broker has not acknowledged goes out again on the next connection.
    inFlight_ = 0;
    for (Queued& q : queue_) {
        q.mid = -1;
    }
    if (CurrentState() == State::Refused) {
        return;
    }
    state_.store(State::Unreachable, std::memory_order_release);
    nextAttempt_ = Clock::now() + retry_;
    retry_ = std::min(retry_ * 2, settings_.lastRetry);
}

void Publisher::Refuse(std::string why) {
    if (CurrentState() == State::Refused) {
        return;
    }
    // Nothing more goes out: what waits is not published, and is counted so.
    for (const Queued& q : queue_) {
        Forget(q);
    }
    queue_.clear();
    inFlight_ = 0;
    refusal_ = std::move(why);
    state_.store(State::Refused, std::memory_order_release);
    broken_ = true;
}

void Publisher::Disconnect() {
    if (client_ == nullptr) {
        return;
    }
    // A goodbye only once everything is out, the last status with it: else the broker
    // gives out the last will.
    if (connected_ && queue_.empty()) {
        mosquitto_disconnect(client_);
        mosquitto_loop(client_, kTickMs, 1);
    }
    mosquitto_destroy(client_);
    client_ = nullptr;
}

void Publisher::OnConnect(mosquitto*, void* self, int code) {
    auto& publisher = *static_cast<Publisher*>(self);
    switch (code) {
        case 0:
            publisher.connected_ = true;
            publisher.retry_ = publisher.settings_.firstRetry;
            publisher.state_.store(State::Connected, std::memory_order_release);
            publisher.RestoreStatus();
            return;
        case 2:
            publisher.Refuse("the broker refused the client id");
            return;
        case 4:
        case 5:  // what Mosquitto answers to a wrong password
            publisher.Refuse("the broker refused the user name or password");
            return;
        default:
            publisher.broken_ = true;  // the broker is there but not serving: later
    }
}

void Publisher::OnDisconnect(mosquitto*, void* self, int /*code*/) {
    auto& publisher = *static_cast<Publisher*>(self);
    publisher.connected_ = false;
    publisher.broken_ = true;
}

void Publisher::OnPublish(mosquitto*, void* self, int mid) {
    static_cast<Publisher*>(self)->Acknowledged(mid);
}

void Publisher::OnLog(mosquitto*, void* self, int level, const char* text) {
    if ((level & (MOSQ_LOG_ERR | MOSQ_LOG_WARNING)) != 0) {
        static_cast<Publisher*>(self)->lastLibraryError_ = text;
    }
}

}  // namespace vx
