#pragma once

#include <gtest/gtest.h>
#include <mosquitto.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/MosquittoBroker.h"

namespace vx::test {

struct ReceivedMessage {
    std::string topic, payload;
    bool retained = false;
    int qos = 0;
};

// A libmosquitto client that subscribes to a topic filter and keeps every message it
// gets, on its own network thread, reconnecting after a broker restart. Its subscription
// asks for QoS 1, so a message keeps the QoS 0 or 1 it was published with.
class TestSubscriber {
  public:
    // Returns once the broker has acknowledged the subscription, so that a test may
    // publish at once; throws when it has not within ten seconds. A persistent
    // subscriber (a fixed client id without clean session) keeps its subscription over a
    // restart of the broker, which queues its QoS 1 messages while it is away.
    TestSubscriber(const MosquittoBroker& broker, std::string topicFilter, bool persistent = false)
        : topicFilter_(std::move(topicFilter)), persistent_(persistent) {
        static const int initialised = mosquitto_lib_init();
        if (initialised != MOSQ_ERR_SUCCESS) {
            throw std::runtime_error("libmosquitto did not initialise");
        }
        client_.reset(mosquitto_new(persistent ? ClientId().c_str() : nullptr, !persistent, this));
        if (!client_) {
            throw std::runtime_error("no libmosquitto client");
        }
        const BrokerOptions& options = broker.Options();
        if (!options.user.empty()) {
            mosquitto_username_pw_set(client_.get(), options.user.c_str(),
                                      options.password.c_str());
        }
        if (options.tls) {
            mosquitto_tls_set(client_.get(), broker.CaFile().c_str(), nullptr, nullptr, nullptr,
                              nullptr);
        }
        mosquitto_connect_with_flags_callback_set(client_.get(), OnConnect);
        mosquitto_subscribe_callback_set(client_.get(), OnSubscribe);
        mosquitto_message_callback_set(client_.get(), OnMessage);
        mosquitto_disconnect_callback_set(client_.get(), OnDisconnect);
        int result = mosquitto_connect(client_.get(), broker.Host().c_str(), broker.Port(), 60);
        if (result == MOSQ_ERR_SUCCESS) {
            result = mosquitto_loop_start(client_.get());
        }
        if (result != MOSQ_ERR_SUCCESS) {
            throw std::runtime_error("cannot connect to " + broker.Address() + ": " +
                                     mosquitto_strerror(result));
        }
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(10),
                               [this] { return subscribed_ || !refusal_.empty(); }) ||
            !refusal_.empty()) {
            throw std::runtime_error("no subscription to " + topicFilter_ + " at " +
                                     broker.Address() + ": " + refusal_);
        }
    }

    // Returns once `count` messages have arrived in all, or when the deadline has passed:
    // every message so far.
    std::vector<ReceivedMessage> WaitFor(
        size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, deadline, [&] { return received_.size() >= count; });
        return received_;
    }
    std::vector<ReceivedMessage> Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    bool Subscribed() const {
        std::lock_guard lock(mutex_);
        return subscribed_;
    }
    static std::string ClientId() {
        static int count = 0;
        return "vx212-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    }

    // After a reconnection a persistent session still holds the subscription; subscribing
    // again would bring the retained messages a second time.
    static void OnConnect(mosquitto* client, void* self, int result, int flags) {
        auto& subscriber = *static_cast<TestSubscriber*>(self);
        const bool sessionPresent = (flags & 1) != 0;
        if (result == 0 && !sessionPresent) {
            if (subscriber.persistent_ && subscriber.Subscribed()) {
                ADD_FAILURE() << "the broker lost the persistent session of a subscriber";
            }
            mosquitto_subscribe(client, nullptr, subscriber.topicFilter_.c_str(), 1);
        } else if (result != 0) {
            std::lock_guard lock(subscriber.mutex_);
            subscriber.refusal_ = mosquitto_connack_string(result);
            subscriber.changed_.notify_all();
        }
    }
    static void OnSubscribe(mosquitto*, void* self, int, int count, const int* grantedQos) {
        auto& subscriber = *static_cast<TestSubscriber*>(self);
        std::lock_guard lock(subscriber.mutex_);
        if (count == 1 && grantedQos[0] <= 2) {
            subscriber.subscribed_ = true;
        } else {
            subscriber.refusal_ = "subscription refused";
        }
        subscriber.changed_.notify_all();
    }
    // A connection lost before the subscription is how a failed TLS handshake shows.
    static void OnDisconnect(mosquitto*, void* self, int result) {
        auto& subscriber = *static_cast<TestSubscriber*>(self);
        std::lock_guard lock(subscriber.mutex_);
        if (!subscriber.subscribed_ && subscriber.refusal_.empty()) {
            subscriber.refusal_ = std::string("disconnected: ") + mosquitto_strerror(result);
            subscriber.changed_.notify_all();
        }
    }
    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
        auto& subscriber = *static_cast<TestSubscriber*>(self);
        std::lock_guard lock(subscriber.mutex_);
        subscriber.received_.push_back({message->topic,
                                        std::string(static_cast<const char*>(message->payload),
                                                    static_cast<size_t>(message->payloadlen)),
                                        message->retain, message->qos});
        subscriber.changed_.notify_all();
    }

    // Disconnects, ends the network thread, then frees the client.
    struct ClientDeleter {
        void operator()(mosquitto* client) const {
            mosquitto_disconnect(client);
            mosquitto_loop_stop(client, false);
            mosquitto_destroy(client);
        }
    };

    const std::string topicFilter_;
    const bool persistent_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ReceivedMessage> received_;
    bool subscribed_ = false;
    std::string refusal_;  // why the broker refused the connection or the subscription
    // Last, so that the network thread has ended before the state it uses goes.
    std::unique_ptr<mosquitto, ClientDeleter> client_;
};

}  // namespace vx::test
