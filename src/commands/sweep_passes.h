#pragma once
// A sweep's passes computed ahead on worker threads while the main thread draws the passes before
// them: the frequency of each pass, its text, the ladder there, its picture and the start's readout.
// Only for a start that does not depend on frequency, so that every pass is computed alone from the
// design as it stands.
#include <string>
#include <vector>

#include "commands/computed_ahead.h"
#include "program/program.h"
#include "rf/readout_math.h"
#include "view/engine.h"

namespace vdx {

struct SweepPass {
    double freqMhz = 0;
    std::string freqText;  // as the frequency row shows it
    LadderOutputs ladder;
    LadderPicture picture;
    Readout readout;  // of the start at freqMhz
};

// f0 as the frequency row shows it.
std::string workingFrequencyText(double freqMhz);

// The frequencies of a sweep's passes: start, then each pass's frequency plus the increment while it
// lies within the band, until an increment no longer moves it.
std::vector<double> sweepFrequencies(double startMhz, double stopMhz, double incrementMhz);

class SweepPasses {
  public:
    // The design's elements, start and settings as they are now; the passes at freqs.
    SweepPasses(const ProgramState& s, std::vector<double> freqs, int threads);
    int size() const { return ahead_.size(); }
    // Pass k (0-based), asked in order.
    const SweepPass& pass(int k) { return ahead_.at(k); }

  private:
    void computePasses(int first, int n, SweepPass* out) const;

    std::vector<double> freqs_;
    std::array<Element, kMaxElements> elements_{};
    int count_ = 0;
    Gamma start_;
    double z0Ohm_ = 50, lightSpeed_ = 0, qWeight_ = 0;
    // Last: its workers start when it is made and read the members above.
    ComputedAhead<SweepPass> ahead_;
};

}  // namespace vdx
