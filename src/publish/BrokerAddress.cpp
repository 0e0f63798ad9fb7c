#include "publish/BrokerAddress.h"

#include <charconv>

namespace vx {

namespace {

constexpr std::string_view kPlain = "mqtt://";
constexpr std::string_view kTls = "mqtts://";

}  // namespace

std::optional<BrokerAddress> ParseBrokerAddress(std::string_view text, std::string& failure) {
    BrokerAddress address;
    if (text.starts_with(kTls)) {
        address.tls = true;
        text.remove_prefix(kTls.size());
    } else if (text.starts_with(kPlain)) {
        text.remove_prefix(kPlain.size());
    } else {
        failure = "it does not start with mqtt:// or mqtts://";
        return std::nullopt;
    }
    address.port = address.tls ? 8883 : 1883;

    std::string_view port;
    if (text.starts_with('[')) {
        const size_t end = text.find(']');
        if (end == std::string_view::npos) {
            failure = "the IPv6 address has no closing ]";
            return std::nullopt;
        }
        address.host = text.substr(1, end - 1);
        text.remove_prefix(end + 1);
        if (!text.empty() && !text.starts_with(':')) {
            failure = "only a port may follow the IPv6 address";
            return std::nullopt;
        }
        port = text.empty() ? text : text.substr(1);
    } else {
        const size_t colon = text.find(':');
        address.host = text.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
        if (colon != std::string_view::npos && port.empty()) {
            failure = "the port is missing after the colon";
            return std::nullopt;
        }
    }
    if (address.host.empty() || address.host.find_first_of("/?# ") != std::string::npos) {
        failure = "it names no host";
        return std::nullopt;
    }
    if (!port.empty()) {
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (error != std::errc() || end != port.data() + port.size() || number < 1 ||
            number > 65535) {
            failure = "the port is no number from 1 to 65535";
            return std::nullopt;
        }
        address.port = number;
    }
    return address;
}

}  // namespace vx
