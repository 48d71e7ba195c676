// Fixture of the report tests.
#include "report_fixture.h"

using mfdimage::ImageBuilder;

namespace mfdcalls {

// Every report test shares this frame: one date for start and end, and a span of 60 seconds, from
// 28800 to 28860.
mfdimage::ReportFrame reportFrame() {
    mfdimage::ReportFrame f;
    f.startDate = f.endDate = 8421;  // 21/01/2023
    f.startTime = 28800;             // 08:00:00
    f.endTime = 28860;               // 08:01:00
    return f;
}

int ReportTest::readThird(const ImageBuilder& records, bool kind3) {
    // Each read builds a new generator and analyser and drops the previous run's, so third() and
    // older() show only the latest run's state.
    generator = std::make_unique<DOCGEN>(DOCGEN::THIRD_GENERATION);
    thirdAnalyser = std::make_unique<MFDCORE_III>(generator.get());
    ImageBuilder image;
    // The reading header (kind '3' or '1', type "SF" or "HI"), the serialization and the
    // fiscalization come before the given records.
    image.readingHeader(kind3 ? '3' : '1', segmented ? "SF" : "HI").serialization(mfdimage::Serialization()).fiscalization(mfdimage::Fiscalization());
    return run(image.append(records).str(), *thirdAnalyser);
}

int ReportTest::readOlder(const ImageBuilder& records) {
    generator = std::make_unique<DOCGEN>(2);
    olderAnalyser = std::make_unique<MFDCORE>(generator.get());
    return run(olderImage(records), *olderAnalyser);
}

std::vector<std::string> ReportTest::callNames() const {
    std::vector<std::string> names;
    for (const std::string& call : calls()) {
        const std::string name = call.substr(0, call.find('('));
        if (name.compare(0, 4, "vXML") != 0 && name != "iSINSetECFid") names.push_back(name);
    }
    return names;
}

}  // namespace mfdcalls
