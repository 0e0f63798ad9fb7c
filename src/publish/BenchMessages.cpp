#include "publish/BenchMessages.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

#include "base/CalendarTime.h"
#include "base/DateTime.h"
#include "measurement/ValueText.h"

namespace vx {

namespace {

BenchJson ValueNumber(const std::string& text) {
    if (const std::optional<double> value = ReadValueText(text, ".")) {
        return *value;
    }
    return nullptr;
}

void PutValues(BenchJson& json, const std::string& mean, const std::string& min,
               const std::string& max, const std::string& minAvr, const std::string& maxAvr) {
    json["mean"] = ValueNumber(mean);
    json["min"] = ValueNumber(min);
    json["max"] = ValueNumber(max);
    json["min_averaged"] = ValueNumber(minAvr);
    json["max_averaged"] = ValueNumber(maxAvr);
}

const char* TriggerName(DataSetTrigger trigger) {
    switch (trigger) {
        case DataSetTrigger::Button:
            return "button";
        case DataSetTrigger::Key:
            return "key";
        case DataSetTrigger::Automatic:
            break;
    }
    return "automatic";
}

const char* StateName(BenchState state) {
    switch (state) {
        case BenchState::Ready:
            return "ready";
        case BenchState::Measuring:
            return "measuring";
        case BenchState::NoInstrument:
            break;
    }
    return "no instrument";
}

}  // namespace

InstrumentIdentity IdentityOf(const DeviceParameters& parameters) {
    return {parameters.serialDevice, parameters.serialSensor, parameters.unitText,
            parameters.nominalValue};
}

BenchTopics TopicsUnder(const std::string& prefix) {
    return {prefix + "/dataset", prefix + "/status", prefix + "/live"};
}

std::string DefaultTopicPrefix(std::string_view serialDevice) {
    std::string serial(serialDevice);
    for (char& c : serial) {
        if (c == '/' || c == '+' || c == '#' || static_cast<unsigned char>(c) < 0x20) {
            c = '_';
        }
    }
    return "zemlometer/" + serial;
}

std::string IsoDateTime(double dateTime, int offsetMinutes) {
    const int64_t ms = DateTimeToMilliseconds(dateTime);
    const std::tm local = DateTimeToCalendar(dateTime);
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.{:03d}{}{:02d}:{:02d}",
                       local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, local.tm_sec, ms % 1000, offsetMinutes < 0 ? '-' : '+',
                       std::abs(offsetMinutes) / 60, std::abs(offsetMinutes) % 60);
}

BenchJson DataSetObject(const tDataListArray& record, int64_t number, DataSetTrigger trigger,
                        const InstrumentIdentity& identity, int offsetMinutes) {
    BenchJson json;
    json["number"] = number;
    json["time"] = IsoDateTime(record.timeStamp, offsetMinutes);
    json["trigger"] = TriggerName(trigger);
    PutValues(json, record.value, record.min, record.max, record.minAvr, record.maxAvr);
    json["unit"] = identity.unit;
    json["device_serial"] = identity.serialDevice;
    json["sensor_serial"] = identity.serialSensor;
    return json;
}

std::string DataSetsPayload(const BenchJson& dataSets) {
    return (dataSets.size() == 1 ? dataSets.front() : dataSets).dump();
}

std::string StatusPayload(BenchState state, const InstrumentIdentity* identity) {
    BenchJson json;
    json["state"] = StateName(state);
    if (identity != nullptr) {
        json["device_serial"] = identity->serialDevice;
        json["sensor_serial"] = identity->serialSensor;
        json["nominal_value"] = identity->nominalValue;
        json["unit"] = identity->unit;
    }
    return json.dump();
}

std::string OfflinePayload() {
    return BenchJson{{"state", "offline"}}.dump();
}

std::string LivePayload(const LiveValues& live, const std::string& unit) {
    BenchJson json;
    json["time"] = IsoDateTime(live.sampleTime, live.offsetMinutes);
    PutValues(json, live.mean, live.min, live.max, live.minAvr, live.maxAvr);
    json["unit"] = unit;
    json["overload"] = live.overload;
    return json.dump();
}

}  // namespace vx
