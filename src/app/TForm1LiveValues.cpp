// The live values' sizes: each as large as the widest value of the instrument fits.
#include "app/LiveValueFit.h"
#include "app/TForm1.h"

namespace vx {

void TForm1::FitLiveValues() {
    const DeviceParameters& p = link_.Protocol().Parameters();
    QStringList values;
    for (const std::string& value : formatter_.WidestTexts()) {
        values << QString::fromStdString(value + " " + p.unitText);
    }
    const QStringList counts{QString(" %1").arg(SampleProcessor::kMeanCountLimit)};
    // The mean of means and its count stand in a second column, to the right of the
    // mean and the maximum averaged.
    const bool besideMeanOfMeans = !TolvikCompany->isHidden();
    const int chart = Chart1->x();
    const auto endBeside = [&](const QLabel* right) {
        return besideMeanOfMeans ? right->x() : chart;
    };
    const int bottom = kClientHeight;
    ::vx::FitLiveValues({
        {pkMax, kLiveValuePixels, chart, bottom, values},
        {pkMaxAvr, kLiveValuePixels, endBeside(Label14), bottom, values},
        {meas300, besideMeanOfMeans ? kLiveValuePixels : kMeanValuePixels, endBeside(TolvikCompany),
         bottom, values},
        {pkMinAvr, kLiveValuePixels, chart, bottom, values},
        {pkMin, kLiveValuePixels, chart, bottom, values},
        {Label14, kLiveValuePixels, chart, bottom, counts},
        {TolvikCompany, kLiveValuePixels, chart, bottom, values},
    });
}

}  // namespace vx
