#pragma once
// The score count-up of the stage-complete and your-score screens.
#include <string>

#include "screens/screen_host.h"

namespace screens {

// Counts the label's number up towards the score, one step per 20 ms of
// time banked in *time; shows the next button once it has arrived.
void CountUp(ScreenHost& host, float* time, const std::string& label, const std::string& nextButton);

}  // namespace screens
