// The analyser's jobs through the real fan-out and writers: an image is
// written into the test's folder and read by an analyser of its generation
// inside a job of the writers' fixture, which checks every file it leaves.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <string>

#include "generation_fixture.h"
#include "mfd/MFDCORE.h"

namespace mfdjob {

constexpr char IMAGE[] = "image.bin";

class MfdJobTest : public gentest::GenerationTest {
protected:
    // A job with every output on, over a third-generation image (model 3)
    // or an older one (model 2), its analyser's window of the given length;
    // `after` runs on the analyser once the image is read, `before` before
    // it is read (to give it what documents outside the image would have).
    template <class Analyser>
    gentest::JobFiles runImage(const std::string& image, int windowLength = cMFDWindow::WINDOW_SIZE,
                               const std::function<void(Analyser&)>& after = nullptr,
                               const std::function<void(Analyser&)>& before = nullptr) {
        zavrotest::writeFile(IMAGE, image);
        gentest::JobSettings settings;
        settings.model = std::is_same<Analyser, MFDCORE_III>::value ? DOCGEN::THIRD_GENERATION : 2;
        settings.identity = false;
        const std::string path = workDir() + IMAGE;
        return runJob(settings, [&](DOCGEN& generator) {
            auto analyser = std::make_unique<Analyser>(&generator);
            analyser->iWindowLength = windowLength;
            if (before) before(*analyser);
            lastResult = analyser->vStartMFDAnalyzer(path.c_str(), true);
            if (after) after(*analyser);
        });
    }

    // A whole image read to its end.
    template <class Analyser>
    gentest::JobFiles runDays(const std::string& image) {
        gentest::JobFiles files = runImage<Analyser>(image);
        EXPECT_EQ(lastResult, 0);
        return files;
    }

    int lastResult = -1;
};

// Compares a job's file with a golden file of tests/mfd/golden; with
// ZAVRO_WRITE_GOLDEN set in the environment it writes the golden file instead
// (not in a CI run: see zavrotest::bWriteGoldenInstead).
void expectGolden(const std::string& name, const std::string& bytes);

}  // namespace mfdjob
