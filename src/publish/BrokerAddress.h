#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// Where the lab's broker listens: "mqtt://host:port", or "mqtts://host:port" for TLS.
// The port may be left out (1883, 8883); an IPv6 address is written in brackets.
struct BrokerAddress {
    std::string host;
    int port = 0;
    bool tls = false;
};

// nullopt with the reason in failure when the text is no such address.
std::optional<BrokerAddress> ParseBrokerAddress(std::string_view text, std::string& failure);

}  // namespace vx
