#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "device/DeviceParameters.h"
#include "measurement/DataSetStore.h"
#include "measurement/SampleProcessing.h"

namespace vx {

// What a bench publishes, as JSON texts: its data sets, its state and its live values.
// Members keep the order written here, so that a person reading them finds them alike.
using BenchJson = nlohmann::ordered_json;

// The instrument as the messages name it.
struct InstrumentIdentity {
    std::string serialDevice;
    std::string serialSensor;
    std::string unit;
    double nominalValue = 0.0;
};
InstrumentIdentity IdentityOf(const DeviceParameters& parameters);

enum class BenchState { Ready, Measuring, NoInstrument };

// The topics under a bench's prefix.
struct BenchTopics {
    std::string dataSets, status, live;
};
BenchTopics TopicsUnder(const std::string& prefix);
// "zemlometer/<device serial>", with what MQTT reserves in topic names ("/", "+", "#")
// and control characters in the serial number replaced by "_".
std::string DefaultTopicPrefix(std::string_view serialDevice);

// A local date-time in ISO 8601 with milliseconds and the given offset:
// "2026-12-13T15:04:05.123+01:00". The sample clock counts on from its start without
// following summer time, so its times take the offset of the clock's start.
std::string IsoDateTime(double dateTime, int offsetMinutes);

// One data set: its number in the run, when and how it was taken, the five values as
// numbers (null for a text that is none), the unit and the instrument's serial numbers.
// Value texts are read with "." or "," as decimal mark, whatever the locale wrote.
BenchJson DataSetObject(const tDataListArray& record, int64_t number, DataSetTrigger trigger,
                        const InstrumentIdentity& identity, int offsetMinutes);
// The data sets of one poll: the object itself for one, an array of them in the
// order they were taken for several.
std::string DataSetsPayload(const BenchJson& dataSets);

// The retained state of the bench; the identity while an instrument is there.
std::string StatusPayload(BenchState state, const InstrumentIdentity* identity);
// The status the broker gives out when the bench goes away without a word.
std::string OfflinePayload();

// The five live values as the window shows them, with the overload mark.
struct LiveValues {
    std::string mean, min, max, minAvr, maxAvr;
    bool overload = false;
    double sampleTime = 0.0;
    int offsetMinutes = 0;
};
std::string LivePayload(const LiveValues& live, const std::string& unit);

}  // namespace vx
