#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/DateTime.h"
#include "publish/BenchMessages.h"
#include "publish/BrokerAddress.h"
#include "support/NumericLocale.h"

namespace vx {
namespace {

// Central European time, without the time-zone database.
class CentralEuropeanTime : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        previous_ = old == nullptr ? std::nullopt : std::optional<std::string>(old);
        Use("CET-1CEST,M3.5.0,M10.5.0/3");
    }
    void TearDown() override {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static void Use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

  private:
    std::optional<std::string> previous_;
};

// 2026-12-13 15:04:05.123 and 2026-07-01 08:00:00.007, local time.
const double kWinter =
    MillisecondsToDateTime((46369LL * 86400 + 15 * 3600 + 4 * 60 + 5) * 1000 + 123);
const double kSummer = MillisecondsToDateTime((46204LL * 86400 + 8 * 3600) * 1000 + 7);

// The offset of a local time as the zone has it; a time is written with the offset of
// its sample clock's start, which may lie on the other side of a change to or from
// summer time.
TEST_F(CentralEuropeanTime, DateTimesCarryTheOffsetTheyAreGiven) {
    EXPECT_EQ(ZoneOffsetMinutes(kWinter), 60);
    EXPECT_EQ(ZoneOffsetMinutes(kSummer), 120);
    // 2026-03-29 01:50 and 03:10, either side of the spring change.
    EXPECT_EQ(ZoneOffsetMinutes(MillisecondsToDateTime((46110LL * 86400 + 6600) * 1000)), 60);
    EXPECT_EQ(ZoneOffsetMinutes(MillisecondsToDateTime((46110LL * 86400 + 11400) * 1000)), 120);
    EXPECT_EQ(IsoDateTime(kWinter, 60), "2026-12-13T15:04:05.123+01:00");
    EXPECT_EQ(IsoDateTime(kSummer, 60), "2026-07-01T08:00:00.007+01:00");
    Use("UTC0");
    EXPECT_EQ(ZoneOffsetMinutes(kWinter), 0);
    EXPECT_EQ(IsoDateTime(kWinter, 0), "2026-12-13T15:04:05.123+00:00");
    Use("NST3:30");  // west of Greenwich, with half hours
    EXPECT_EQ(ZoneOffsetMinutes(kSummer), -210);
    EXPECT_EQ(IsoDateTime(kSummer, -210), "2026-07-01T08:00:00.007-03:30");
}

// A data set written by a German session reads as numbers; the JSON text has "." as
// its decimal mark under that locale too.
TEST_F(CentralEuropeanTime, DataSetMessageHoldsNumbersWhateverTheLocaleWrote) {
    test::NumericLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Valid());
    tDataListArray record;
    record.value = " 12,345";
    record.min = "-0,500";
    record.max = " 1000,000";
    record.minAvr = "---";
    record.maxAvr = " 7.25";
    record.timeStamp = kWinter;
    const InstrumentIdentity identity{"D-4711", "S-42", "N", 500.0};

    EXPECT_EQ(DataSetsPayload(BenchJson::array(
                  {DataSetObject(record, 10241, DataSetTrigger::Automatic, identity, 60)})),
              R"({"number":10241,"time":"2026-12-13T15:04:05.123+01:00","trigger":"automatic",)"
              R"("mean":12.345,"min":-0.5,"max":1000.0,"min_averaged":null,"max_averaged":7.25,)"
              R"("unit":"N","device_serial":"D-4711","sensor_serial":"S-42"})");

    // Several of one poll: an array in the order taken.
    BenchJson poll = BenchJson::array();
    poll.push_back(DataSetObject(record, 1, DataSetTrigger::Button, identity, 60));
    poll.push_back(DataSetObject(record, 2, DataSetTrigger::Key, identity, 60));
    const nlohmann::json parsed = nlohmann::json::parse(DataSetsPayload(poll));
    ASSERT_TRUE(parsed.is_array());
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0]["trigger"], "button");
    EXPECT_EQ(parsed[1]["trigger"], "key");
    EXPECT_EQ(parsed[1]["number"], 2);
}

TEST_F(CentralEuropeanTime, StatusAndLiveMessages) {
    const InstrumentIdentity identity{"D-4711", "S-42", "kN", 2.5};
    EXPECT_EQ(StatusPayload(BenchState::Ready, &identity),
              R"({"state":"ready","device_serial":"D-4711","sensor_serial":"S-42",)"
              R"("nominal_value":2.5,"unit":"kN"})");
    EXPECT_EQ(nlohmann::json::parse(StatusPayload(BenchState::Measuring, &identity))["state"],
              "measuring");
    EXPECT_EQ(StatusPayload(BenchState::NoInstrument, nullptr), R"({"state":"no instrument"})");
    EXPECT_EQ(OfflinePayload(), R"({"state":"offline"})");

    const LiveValues live{" 1,5", "-0,25", " 2,000", " 1,000", " 1,750", true, kWinter, 60};
    EXPECT_EQ(LivePayload(live, "kN"),
              R"({"time":"2026-12-13T15:04:05.123+01:00","mean":1.5,"min":-0.25,"max":2.0,)"
              R"("min_averaged":1.0,"max_averaged":1.75,"unit":"kN","overload":true})");
}

TEST(BenchTopicsTest, PrefixFromTheSerialNumberIsAValidTopicLevel) {
    EXPECT_EQ(DefaultTopicPrefix("0418-0042"), "zemlometer/0418-0042");
    EXPECT_EQ(DefaultTopicPrefix("a/b+c#\x01"), "zemlometer/a_b_c__");
    const BenchTopics topics = TopicsUnder("lab/bench-3");
    EXPECT_EQ(topics.dataSets, "lab/bench-3/dataset");
    EXPECT_EQ(topics.status, "lab/bench-3/status");
    EXPECT_EQ(topics.live, "lab/bench-3/live");
}

TEST(BrokerAddressTest, ReadsBothSchemesAndRefusesTheRest) {
    struct Case {
        const char* text;
        const char* host;  // nullptr: refused
        int port;
        bool tls;
    };
    const Case cases[] = {
        {"mqtt://lab-broker:1884", "lab-broker", 1884, false},
        {"mqtt://10.0.0.7", "10.0.0.7", 1883, false},
        {"mqtts://broker.lab.example", "broker.lab.example", 8883, true},
        {"mqtts://[fd00::7]:9883", "fd00::7", 9883, true},
        {"mqtt://[::1]", "::1", 1883, false},
        {"tcp://lab:1883", nullptr, 0, false},
        {"lab:1883", nullptr, 0, false},
        {"mqtt://", nullptr, 0, false},
        {"mqtt://lab:", nullptr, 0, false},
        {"mqtt://lab:0", nullptr, 0, false},
        {"mqtt://lab:65536", nullptr, 0, false},
        {"mqtt://lab:18x3", nullptr, 0, false},
        {"mqtt://lab/topic", nullptr, 0, false},
        {"mqtt://[::1", nullptr, 0, false},
        {"mqtt://[::1]x", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string failure;
        const std::optional<BrokerAddress> address = ParseBrokerAddress(c.text, failure);
        if (c.host == nullptr) {
            EXPECT_FALSE(address);
            EXPECT_FALSE(failure.empty());
            continue;
        }
        ASSERT_TRUE(address);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->tls, c.tls);
    }
}

}  // namespace
}  // namespace vx
