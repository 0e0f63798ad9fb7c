#include "publish/PublishingSettings.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "publish/BenchMessages.h"

namespace vx {

namespace {

// The first line, without its line end.
std::optional<std::string> ReadPassword(const std::string& path, std::string& failure) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line)) {
        failure = "the password file " + path + " cannot be read" +
                  (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

}  // namespace

std::optional<std::string> TopicPrefix(const Settings& settings, const std::string& serialDevice) {
    if (!settings.MqttTopic.empty()) {
        return settings.MqttTopic;
    }
    if (serialDevice.empty()) {
        return std::nullopt;
    }
    return DefaultTopicPrefix(serialDevice);
}

std::optional<PublisherSettings> PublisherSettingsFrom(const Settings& settings,
                                                       const std::string& statusTopic,
                                                       std::string& failure) {
    std::string why;
    const std::optional<BrokerAddress> address = ParseBrokerAddress(settings.MqttBroker, why);
    if (!address) {
        failure = "the address " + settings.MqttBroker + " is none: " + why;
        return std::nullopt;
    }
    std::optional<std::string> password = settings.MqttPassword;
    if (!settings.MqttPasswordFile.empty()) {
        errno = 0;
        password = ReadPassword(settings.MqttPasswordFile, failure);
        if (!password) {
            return std::nullopt;
        }
    }
    PublisherSettings publisher;
    publisher.address = *address;
    publisher.clientId = settings.MqttClientId;
    publisher.user = settings.MqttUser;
    publisher.password = *password;
    publisher.caFile = settings.MqttCaFile;
    publisher.willTopic = statusTopic;
    publisher.willPayload = OfflinePayload();
    return publisher;
}

}  // namespace vx
