/*
 * Works off banked time in 20 ms steps, keeping the running number only in the label's caption.
 */
#include "screens/count_up.h"

#include "screens/profiles.h"

namespace screens {

void CountUp(ScreenHost& host, float* time, const std::string& label, const std::string& nextButton) {
  while (*time > 0.02f) {
    *time -= 0.02f;
    plat::gui::Control& shown = host.C(label);
    long long d = 0;
    // An empty or non-numeric caption makes stoll throw; the count then starts from 0.
    try {
      d = std::stoll(shown.Caption);
    } catch (...) {
      d = 0;
    }
    const long long s = host.GetScore();
    if (d >= s) host.C(nextButton).Visible = true;
    else shown.Caption = std::to_string(d + CountUpStep(s - d));
  }
}

}  // namespace screens
