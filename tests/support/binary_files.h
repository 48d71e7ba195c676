// Small binary files of every kind the identification tells, built from
// their layouts: a third-generation reading header, fiscal-memory record
// streams and raw images, an MFD image, and the EAD line that ends a signed
// file.
#pragma once

#include <string>

#include "link/utils.h"
#include "mf_files.h"
#include "mfd_image.h"
#include "test_files.h"
#include "writers/CotepeMfdInd.h"

namespace binaryfiles {

const std::string SERIAL = "ZA010000000000012345";
// "EAD" and 256 hexadecimal digits, as a signed file ends.
const std::string EAD_LINE = "EAD" + std::string(256, 'A');

// The four bytes before a reading header that stands after a length.
const std::string LENGTH("\x6c\0\0\0", 4);

// The segmented journal file: its mark, a reading, and the trailer with the
// grand total, the counters and the date and time.
inline std::string spreadFile() {
    return mfdimage::ImageBuilder().textHeader("SF", 'D').segmentedTrailer(123456, 42, true).str();
}

// A third-generation reading header, field by field in file order.
inline std::string readingHeader(char kindDigit) {
    return std::string("HIIIB") + "05032012" + "101112" + SERIAL + "MFD1234567890123456" + "01.02.03" + "310" +
           "0000012" + "0000345" + "0007" + "0009" + "01032012" + "05032012" + kindDigit;
}

// The payload of a serialization naming the serial number and the model.
inline std::string serialization(const std::string& serial, const std::string& model) {
    return mftest::serializationPayload(std::string(88, '1'), std::string(31, '2'), serial, 1, model, "ECF-IF",
                                        "ZAVRO");
}

// A record stream of generations 1 and 2 whose serialization names the serial.
inline std::string mfStream(const std::string& serial = SERIAL) {
    return mftest::MFStream(false)
        .record(mftest::SERIALIZATION, 4400, 100, serialization(serial, "QR-P31 GXII"))
        .record(mftest::GT, 4400, 200, mftest::gtPayload(12345))
        .bytes();
}

// A raw fiscal-memory image whose serialization names the model.
inline std::string mfImage(const std::string& model, const std::string& serial = SERIAL) {
    mftest::RawEntry entry;
    entry.type = mftest::SERIALIZATION;
    entry.address = 4096;  // past the directory
    entry.date = 8401;
    entry.time = 28800;
    entry.data = serialization(serial, model);
    return mftest::MFImage().add(entry).end().bytes();
}

inline std::string mfdImage() {
    return mfdimage::ImageBuilder().textHeader("MF", 'D').olderSerialization(mfdimage::Serialization()).str();
}

// The bytes of a day journal of the printer with the serial number, made by
// a journal object of its own in "made/".
inline std::string dayJournal(const std::string& serial) {
    iCreatePath("made/Temp/");
    {
        C_COTEPE_MFD_IND journal;
        journal.iSetPathsAndFile("./", "made/", "made/Temp/", "made/Temp/temp_ctp.dat");
        journal.iSetInitialData(serial.c_str(), 0, "ECF-IF", "ZAVRO", "QR-P31 GXII", "01.02.03", "", "", "001",
                                "12345678000195", "123456789", "LOJA", "RUA A", "20240131", "100000", "000001", "01");
    }
    return zavrotest::readFile("made/Temp/temp_ctp.dat");
}

}  // namespace binaryfiles
