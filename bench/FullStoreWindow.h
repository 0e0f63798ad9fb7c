#pragma once

#include <QCheckBox>

#include <string>

#include "app/TForm1.h"

namespace vx::bench {

// Shows the started window with all five values ticked and fills its whole store with
// data sets, as a long run leaves it.
inline TMeasData& ShowFullStore(TForm1& form) {
    form.show();
    form.FormShow();
    for (QCheckBox* box : {form.CheckBPeak1msLo, form.CheckBPeak1msUp, form.CheckBoxMean,
                           form.CheckBPeakfilteredDn, form.CheckBPeakfilteredUp}) {
        box->setChecked(true);
    }
    TMeasData& meas = *form.Link().MeasData();
    for (int i = 0; i < meas.dataList.GetDataListSize(); ++i) {
        const std::string v = " " + std::to_string(i % 500) + ".25";
        meas.dataList[i] = {v, v, v, v, v, "1", "10:00:00", "10.12.26", "000", 46000 + i * 1e-5};
    }
    return meas;
}

}  // namespace vx::bench
