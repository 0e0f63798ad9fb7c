#pragma once

#include <optional>
#include <string>

#include "publish/Publisher.h"
#include "settings/Settings.h"

namespace vx {

// True when the settings name a broker: the bench publishes.
inline bool PublishingWanted(const Settings& settings) {
    return !settings.MqttBroker.empty();
}

// The prefix of the bench's topics: the one set, else one made from the instrument's
// serial number; nullopt while it waits for that number.
std::optional<std::string> TopicPrefix(const Settings& settings, const std::string& serialDevice);

// What the publisher needs from the settings, with the last will on statusTopic; the
// password file read. nullopt with the reason in failure for an address that is none or
// a password file that cannot be read.
std::optional<PublisherSettings> PublisherSettingsFrom(const Settings& settings,
                                                       const std::string& statusTopic,
                                                       std::string& failure);

}  // namespace vx
