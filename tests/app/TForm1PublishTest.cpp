// Publishing through the window to a real broker: every data set of single shots,
// the instrument's key and automatic runs with the values the table shows, a broker
// that goes away in the middle of a run, what goes wrong said once while the window
// measures on, and the bench's state up to its goodbye.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/GuiTestSupport.h"
#include "measurement/ValueText.h"
#include "support/MosquittoBroker.h"
#include "support/TestSubscriber.h"

namespace vx {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The simulated instrument's device serial number gives the topics.
const std::string kTopics = "zemlometer/ZM418-000123";

class PublishingWindow {
  public:
    // Settings lines name the broker and how to reach it.
    void StartUpPublishing(const std::string& settingsLines) {
        harness.WriteSettingsFile("SampleRate=0\nConfirmDiscard=0\nuseSelKeySingleShot=1\n" +
                                  settingsLines);
        harness.form.show();
        harness.StartUp();
    }
    void StartUpPublishingTo(const std::string& address, const std::string& moreSettings = "") {
        StartUpPublishing("MqttBroker=" + address + "\n" + moreSettings);
    }

    // Ticks the window's timers until pred holds: the publisher works in real time.
    template <typename Pred>
    bool TickUntil(Pred pred) {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            harness.timers.Tick();
            std::this_thread::sleep_for(5ms);  // the network's turn
        }
        return true;
    }
    bool Settled() {
        return TickUntil([&] {
            const Publisher* p = form.Publishing();
            return p == nullptr || p->CurrentState() != Publisher::State::Connecting;
        });
    }

    std::string Status() const { return form.ErrorString->text().toStdString(); }
    std::vector<test::ShownMessage> Errors() const {
        std::vector<test::ShownMessage> errors;
        for (const test::ShownMessage& m : harness.messages.Shown()) {
            if (m.caption == "Error") {
                errors.push_back(m);
            }
        }
        return errors;
    }

    test::WindowHarness harness;
    TForm1& form = harness.form;
};

class WindowPublishTest : public ::testing::Test, public PublishingWindow {};

// The data sets of the messages received, in the order they came; an array holds the
// data sets of one poll.
std::vector<json> DataSets(const test::TestSubscriber& subscriber) {
    std::vector<json> dataSets;
    for (const test::ReceivedMessage& m : subscriber.Received()) {
        EXPECT_EQ(m.qos, 1);
        const json payload = json::parse(m.payload);
        if (payload.is_array()) {
            dataSets.insert(dataSets.end(), payload.begin(), payload.end());
        } else {
            dataSets.push_back(payload);
        }
    }
    return dataSets;
}

std::vector<json> WaitForDataSets(test::TestSubscriber& subscriber, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    std::vector<json> dataSets = DataSets(subscriber);
    while (dataSets.size() < count && std::chrono::steady_clock::now() < deadline) {
        subscriber.WaitFor(subscriber.Received().size() + 1, 100ms);
        dataSets = DataSets(subscriber);
    }
    return dataSets;
}

// A data set as the broker got it holds the numbers of the table's row.
void ExpectRow(const json& dataSet, const TableRow& row, int64_t number, const char* trigger) {
    SCOPED_TRACE(row[0]);
    EXPECT_EQ(dataSet["number"], number);
    EXPECT_EQ(dataSet["trigger"], trigger);
    const char* names[] = {"mean", "min", "max", "min_averaged", "max_averaged"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(dataSet[names[k]].get<double>(), *ReadValueText(row[kValueColumn + k], "."))
            << names[k];
    }
    EXPECT_EQ(dataSet["unit"], "N");
    EXPECT_EQ(dataSet["device_serial"], "ZM418-000123");
    EXPECT_EQ(dataSet["sensor_serial"], "SN500N-4711");
    // The time of day the table shows, with its milliseconds.
    const std::string time = dataSet["time"];
    EXPECT_EQ(time.substr(11, 12), row[2] + "." + row[3]) << time;
}

TEST_F(WindowPublishTest, SingleShotKeyAndRunArriveWithTheTablesValues) {
    test::MosquittoBroker broker;
    test::TestSubscriber dataSets(broker, kTopics + "/dataset");
    test::TestSubscriber status(broker, kTopics + "/status");
    test::TestSubscriber live(broker, kTopics + "/live");
    StartUpPublishingTo(broker.Address(), "MqttLiveValues=1\n");
    ASSERT_TRUE(Settled());  // live values go out only while connected
    harness.Poll(100);
    // One live message a poll, with the values the window shows.
    const std::vector<test::ReceivedMessage> shown = live.WaitFor(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].qos, 0);
    const json values = json::parse(shown[0].payload);
    const TMeasData& meas = *form.Link().MeasData();
    EXPECT_EQ(form.meas300->text().toStdString(), meas.meanText + " N");
    EXPECT_EQ(values["mean"].get<double>(), *ReadValueText(meas.meanText, "."));
    EXPECT_EQ(values["max"].get<double>(), *ReadValueText(meas.maxText, "."));
    EXPECT_EQ(values["overload"], false);
    form.ButtonSingleShotClick();
    harness.Poll(100);
    harness.instrument.PressKey();
    harness.Poll(200);
    ASSERT_EQ(form.TableRows().Count(), 2);
    const TableRow shot = form.TableRows().Row(0);
    const TableRow key = form.TableRows().Row(1);

    form.StartClick();
    harness.Stream(1500);
    form.StopClick();
    harness.Poll(100);
    const int run = form.Link().MeasData()->dataList.DataSetCount();
    ASSERT_GT(run, 1400);

    const std::vector<json> got = WaitForDataSets(dataSets, 2 + run);
    ASSERT_EQ(got.size(), 2u + run);
    ExpectRow(got[0], shot, 1, "button");
    ExpectRow(got[1], key, 2, "key");
    for (int i = 0; i < run; ++i) {
        ExpectRow(got[2 + i], form.TableRows().Row(i), i + 1, "automatic");
    }
    // At 1 ms a poll's data sets come as one array.
    EXPECT_LT(dataSets.Received().size(), 10u);

    // The retained state: ready with the identity, measuring during the run, ready again.
    ASSERT_TRUE(TickUntil([&] { return status.Received().size() >= 3; }));
    std::vector<std::string> states;
    for (const test::ReceivedMessage& m : status.Received()) {
        states.push_back(json::parse(m.payload)["state"]);
    }
    EXPECT_EQ(states.back(), "ready");
    EXPECT_NE(std::find(states.begin(), states.end(), "measuring"), states.end());
    const json last = json::parse(status.Received().back().payload);
    EXPECT_EQ(last["nominal_value"], 500.0);
    EXPECT_EQ(last["sensor_serial"], "SN500N-4711");

    // The close says goodbye on the status topic; the broker keeps it.
    harness.Close();
    test::TestSubscriber late(broker, kTopics + "/status");
    const auto retained = late.WaitFor(1);
    ASSERT_EQ(retained.size(), 1u);
    EXPECT_TRUE(retained[0].retained);
    EXPECT_EQ(retained[0].payload, R"({"state":"offline"})");
    EXPECT_TRUE(Errors().empty());
}

// The broker stops in the middle of an automatic run and comes back: the status line
// says how many data sets wait, and every one arrives (once or, by QoS 1, twice).
TEST_F(WindowPublishTest, BrokerAwayDuringARunLosesNoDataSet) {
    test::MosquittoBroker broker;
    test::TestSubscriber dataSets(broker, kTopics + "/dataset", true);
    StartUpPublishingTo(broker.Address());
    ASSERT_TRUE(Settled());
    form.StartClick();
    harness.Stream(1000);
    broker.Stop();
    ASSERT_TRUE(TickUntil(
        [&] { return form.Publishing()->CurrentState() == Publisher::State::Unreachable; }));
    harness.Stream(1000);
    harness.timers.Tick();
    EXPECT_EQ(Status().rfind("Broker not reachable: ", 0), 0u) << Status();
    EXPECT_NE(Status().find(" data sets wait"), std::string::npos) << Status();

    broker.Start();
    ASSERT_TRUE(TickUntil([&] { return form.Publishing()->WaitingDataSets() == 0; }));
    harness.timers.Tick();
    EXPECT_EQ(Status(), "");
    form.StopClick();
    harness.Poll(100);
    const int run = form.Link().MeasData()->dataList.DataSetCount();
    ASSERT_GT(run, 1900);

    std::vector<json> got = WaitForDataSets(dataSets, run);
    // Numbers only go up, apart from a repeat of what was in flight.
    std::vector<json> unique;
    for (const json& d : got) {
        if (unique.empty() || d["number"] > unique.back()["number"]) {
            unique.push_back(d);
        }
    }
    ASSERT_EQ(unique.size(), static_cast<size_t>(run));
    for (int i = 0; i < run; ++i) {
        ExpectRow(unique[i], form.TableRows().Row(i), i + 1, "automatic");
    }
    EXPECT_EQ(form.Publishing()->DroppedDataSets(), 0);
    EXPECT_TRUE(Errors().empty());
}

// What keeps the bench from publishing is said once, in the window's language; the
// window measures on.
TEST(WindowPublishFaultTest, SaidOnceWhileTheWindowMeasuresOn) {
    test::MosquittoBroker guarded({.tls = false, .user = "bench", .password = "right"});
    test::MosquittoBroker tls({.tls = true});
    const int nothingThere = test::FreeLoopbackPort();
    struct Said {
        std::string error;  // its start; empty: none
        std::string status;
    };
    struct Case {
        std::string settings;
        Said english, german;
    };
    const Said refused{"Publishing to the broker has stopped: ", "1 data sets were not published"};
    const Said refusedDe{"Das Veröffentlichen an den Broker wurde beendet: ",
                         "1 Datensätze wurden nicht veröffentlicht"};
    const Case cases[] = {
        {"MqttBroker=" + guarded.Address() + "\nMqttUser=bench\nMqttPassword=wrong\n",
         {refused.error + "the broker refused the user name or password.", refused.status},
         refusedDe},
        {"MqttBroker=" + tls.Address() + "\nMqttCaFile=" + tls.ForeignCaFile() + "\n",
         {refused.error + "the TLS connection failed (", refused.status},
         refusedDe},
        {"MqttBroker=mqtt://127.0.0.1:" + std::to_string(nothingThere) + "\n",
         {"", "Broker not reachable: 1 data sets wait"},
         {"", "Broker nicht erreichbar: 1 Datensätze warten"}},
        {"MqttBroker=mqtt//127.0.0.1\n",
         {"Nothing is published to the broker: the address mqtt//127.0.0.1 is none: it does not "
          "start with mqtt:// or mqtts://.",
          ""},
         {"Es wird nichts an den Broker veröffentlicht: ", ""}},
    };
    for (const bool inGerman : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.settings + (inGerman ? " in German" : ""));
            const Said& said = inGerman ? c.german : c.english;
            PublishingWindow run;
            if (inGerman) {
                test::WriteBytes(
                    run.harness.temp.Path() / "config/Kelvorn/SoftwareVX212/418config.lng",
                    test::ReadBytes(VX_DELIVERED_LANGUAGE_FILE));
            }
            // A single shot is taken whatever the broker does.
            run.StartUpPublishing(c.settings + (inGerman ? "Lang=1\n" : ""));
            run.Settled();
            run.harness.Poll(100);
            run.form.ButtonSingleShotClick();
            run.harness.Poll(100);
            EXPECT_EQ(run.form.TableRows().Count(), 1);
            // Until the publisher has taken the data set over.
            const Publisher* publisher = run.form.Publishing();
            ASSERT_TRUE(run.TickUntil([&] {
                return publisher == nullptr || publisher->WaitingDataSets() == 0 ||
                       publisher->CurrentState() == Publisher::State::Unreachable;
            }));
            for (int tick = 0; tick < 20; ++tick) {
                run.harness.timers.Tick();
            }
            const std::vector<test::ShownMessage> errors = run.Errors();
            if (said.error.empty()) {
                EXPECT_TRUE(errors.empty());
            } else {
                ASSERT_EQ(errors.size(), 1u);
                EXPECT_EQ(errors[0].text.rfind(said.error, 0), 0u) << errors[0].text;
            }
            EXPECT_EQ(run.Status(), said.status);
        }
    }
}

// The broker's certificate signed by the CA the settings name, the password from a file.
TEST_F(WindowPublishTest, TlsWithTheLabsCaAndAPasswordFile) {
    test::MosquittoBroker broker({.tls = true, .user = "bench", .password = "s3cret"});
    test::TestSubscriber dataSets(broker, kTopics + "/dataset");
    const std::string passwordFile = (harness.temp.Path() / "mqtt-password").string();
    test::WriteBytes(passwordFile, "s3cret\n");
    StartUpPublishingTo(broker.Address(), "MqttUser=bench\nMqttPasswordFile=" + passwordFile +
                                              "\nMqttCaFile=" + broker.CaFile() + "\n");
    harness.Poll(100);
    form.ButtonSingleShotClick();
    harness.Poll(100);
    const std::vector<json> got = WaitForDataSets(dataSets, 1);
    ASSERT_EQ(got.size(), 1u);
    ExpectRow(got[0], form.TableRows().Row(0), 1, "button");
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace vx
