// Publishing to the lab's broker: the publisher started once the topics are known,
// every data set and, when wanted, the live values handed over at each poll, the
// bench's state kept on its retained topic, and what goes wrong said once.
#include "app/TForm1.h"
#include "publish/PublishingSettings.h"

namespace vx {

namespace {

// How often the window looks at the publisher and the bench's state.
constexpr int kPublishFollowMs = 500;
// How long the close waits for the broker to take what waits.
constexpr std::chrono::seconds kPublishGrace{3};

}  // namespace

void TForm1::StartPublishing() {
    const Settings& s = store_.values;
    if (publisher_ != nullptr || !PublishingWanted(s) || publishingRefused_) {
        return;
    }
    const DeviceParameters& p = link_.Protocol().Parameters();
    const std::optional<std::string> prefix =
        TopicPrefix(s, link_.Protocol().AllParametersIn() ? p.serialDevice : std::string());
    if (!prefix) {
        return;  // until the instrument has said its serial number
    }
    publishTopics_ = TopicsUnder(*prefix);
    std::string failure;
    std::optional<PublisherSettings> settings =
        PublisherSettingsFrom(s, publishTopics_.status, failure);
    if (!settings) {
        publishingRefused_ = true;
        services_.messages.Show(
            Translated("Nothing is published to the broker") + ": " + failure + ".", "Error");
        return;
    }
    publisher_ = std::make_unique<Publisher>(std::move(*settings));
    publishTimer_ = services_.timers.Create([this] { FollowPublishing(); });
    publishTimer_->Start(kPublishFollowMs);
    FollowPublishing();
}

void TForm1::DataSetRecorded(const tDataListArray& record, DataSetTrigger trigger) {
    if (publisher_ == nullptr) {
        return;
    }
    const TMeasData& meas = *link_.MeasData();
    publishBatch_.push_back(DataSetObject(record, meas.dataList.NewestNumber(), trigger,
                                          IdentityOf(link_.Protocol().Parameters()),
                                          meas.ClockZoneOffsetMinutes()));
}

void TForm1::HandToPublisher(const TMeasData& meas) {
    if (publisher_ == nullptr) {
        return;
    }
    if (!publishBatch_.empty()) {
        publisher_->Hand({.topic = publishTopics_.dataSets,
                          .payload = DataSetsPayload(publishBatch_),
                          .dataSets = static_cast<int64_t>(publishBatch_.size())});
        publishBatch_ = BenchJson::array();
    }
    if (store_.values.MqttLiveValues) {
        const LiveValues live{.mean = meas.meanText,
                              .min = meas.minText,
                              .max = meas.maxText,
                              .minAvr = meas.minAvrText,
                              .maxAvr = meas.maxAvrText,
                              .overload = processor_.overloadHold > 0,
                              .sampleTime = meas.sampleTime,
                              .offsetMinutes = meas.ClockZoneOffsetMinutes()};
        publisher_->Hand({.topic = publishTopics_.live,
                          .payload = LivePayload(live, link_.Protocol().Parameters().unitText),
                          .live = true});
    }
    PublishBenchState();
}

void TForm1::PublishBenchState() {
    const TMeasData* meas = link_.MeasData();
    const bool measuring = link_.Protocol().linkActive && meas != nullptr &&
                           !meas->connectionLost && link_.Protocol().AllParametersIn();
    const BenchState state = !measuring       ? BenchState::NoInstrument
                             : meas->autoMode ? BenchState::Measuring
                                              : BenchState::Ready;
    const InstrumentIdentity identity = IdentityOf(link_.Protocol().Parameters());
    std::string payload = StatusPayload(state, measuring ? &identity : nullptr);
    if (payload != publishedStatus_) {
        publishedStatus_ = payload;
        publisher_->Hand(
            {.topic = publishTopics_.status, .payload = std::move(payload), .retained = true});
    }
}

void TForm1::FollowPublishing() {
    PublishBenchState();
    if (publisher_->CurrentState() == Publisher::State::Refused && !publishingRefused_) {
        publishingRefused_ = true;
        services_.messages.Show(
            Translated("Publishing to the broker has stopped") + ": " + publisher_->Refusal() + ".",
            "Error");
    }
    ShowPublishingStatus();
}

// The status line says while the broker cannot be reached, and afterwards how many data
// sets never reached it; other notices keep the line until they are over.
void TForm1::ShowPublishingStatus() {
    std::string text;
    const int64_t dropped = publisher_->DroppedDataSets();
    if (publisher_->CurrentState() == Publisher::State::Unreachable) {
        text = WithValue("Broker not reachable: %1 data sets wait",
                         std::to_string(publisher_->WaitingDataSets()));
        if (dropped > 0) {
            text += ", " + WithValue("%1 dropped", std::to_string(dropped));
        }
    } else if (dropped > 0) {
        text = WithValue("%1 data sets were not published", std::to_string(dropped));
    }
    const QString shown = ErrorString->text();
    if (!shown.isEmpty() && shown != publishingStatus_) {
        return;
    }
    publishingStatus_ = QString::fromStdString(text);
    ErrorString->setText(publishingStatus_);
}

void TForm1::FinishPublishing() {
    if (publisher_ == nullptr) {
        return;
    }
    publishTimer_.reset();
    const bool connected = publisher_->CurrentState() == Publisher::State::Connected;
    publisher_->Finish(
        {.topic = publishTopics_.status, .payload = OfflinePayload(), .retained = true},
        connected ? kPublishGrace : std::chrono::milliseconds(0));
    publisher_.reset();
}

}  // namespace vx
