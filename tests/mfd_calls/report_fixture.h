// Fixture of the report tests: images of either generation that hold report
// documents after the printer's identification, read by an analyser that
// outlives the run so that the state its report bodies loaded can be seen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "coupon_fixture.h"

namespace mfdcalls {

// The frame of the reports, and its end date and time as register texts.
mfdimage::ReportFrame reportFrame();
constexpr char END_DATE_TEXT[] = "20230121";
constexpr char END_TIME_TEXT[] = "080100";

class ReportTest : public CallsTest {
protected:
    // Reads the image with an analyser of the generation that stays for
    // inspection; kind3 makes the third generation's reading of kind 3.
    int readThird(const mfdimage::ImageBuilder& records, bool kind3 = false);
    int readOlder(const mfdimage::ImageBuilder& records);
    MFDCORE_III& third() { return *thirdAnalyser; }
    MFDCORE& older() { return *olderAnalyser; }
    // The calls with the operation's name, in order.
    static std::vector<std::string> named(const std::string& name) { return docgendouble::callsNamed(name + "("); }
    // The names of the calls of the run, in order, without their arguments,
    // the XML twins and the Sintegra identity (which the identification
    // templates before the records give) left out.
    std::vector<std::string> callNames() const;

    // The third generation's images open as segmented journal files ("SF").
    bool segmented = false;

private:
    std::unique_ptr<DOCGEN> generator;
    std::unique_ptr<MFDCORE_III> thirdAnalyser;
    std::unique_ptr<MFDCORE> olderAnalyser;
};

}  // namespace mfdcalls
