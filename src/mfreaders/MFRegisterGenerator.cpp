// The fiscal-memory registers E01 to E13, R01 to R03 and the armed 60A
// records, from the work files into the fan-out.
#include "mfreaders/MFRegisterGenerator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "mfreaders/MFTempLayout.h"
#include "mfreaders/MFText.h"
#include "writers/DOCGEN.h"

using namespace mfrecord;
using namespace mflayout;

namespace {

// CNPJ_DIGITS is the width that cnpj14 fills with '0' and then terminates at index 14, so MFText's
// buffer must hold at least fifteen bytes.
constexpr size_t CNPJ_DIGITS = 14;
// IE_FIELD is the minimum width of the IE text that ieField pads with blanks on the right.
constexpr size_t IE_FIELD = 14;
// In E13 the ICMS totalizers are numbered 01, 02 and so on, and the ISS ones 21, 22 and so on.
// Each kind keeps its order in the reduction, so rates T, S, T become 01T, 21S, 02T.
constexpr int FIRST_ISS_NUMBER = 21;
// This is the fixed sequence text given to both E01 and R01.
constexpr char ECF_SEQUENCE[] = "000";
// This is the text handed to E01 as its last argument.
constexpr char SOURCE_MF[] = "MF";
// Eight blanks, the width of a YYYYMMDD date, go into the date field of every E12 and R02 line.
constexpr char NO_MOVEMENT_DATE[] = "        ";

// The printer as its last serialization record names it.
struct Identity {
    // identityOf copies at most TEXT_FIELD - 1 characters into each text field, which leaves the
    // last byte for a terminator.
    char serial[TEXT_FIELD];
    // This is the raw byte at MF_ADDITIONAL taken as one character.
    char letter;
    char model[TEXT_FIELD];
    char type[TEXT_FIELD];
    char brand[TEXT_FIELD];
};

// The fields are taken from the record whether or not it was read, so a default buffer gives a
// default identity.
Identity identityOf(const MFRecordBuffer& record) {
    Identity id;
    record.vText(serialization::SERIAL, TEXT_FIELD, id.serial, TEXT_FIELD - 1);
    id.letter = static_cast<char>(record.u8(serialization::MF_ADDITIONAL));
    record.vText(serialization::MODEL, TEXT_FIELD, id.model, TEXT_FIELD - 1);
    record.vText(serialization::ECF_TYPE, TEXT_FIELD, id.type, TEXT_FIELD - 1);
    record.vText(serialization::BRAND, TEXT_FIELD, id.brand, TEXT_FIELD - 1);
    return id;
}

// The digits of a CNPJ text from its end, right-aligned in fourteen '0's.
MFText cnpj14(const char* cnpj) {
    // Prefilling with '0' keeps the leading zeros when the text has fewer than fourteen digits.
    MFText out;
    std::memset(out.sz, '0', CNPJ_DIGITS);
    out.sz[CNPJ_DIGITS] = '\0';
    size_t place = CNPJ_DIGITS;
    // The walk goes from the last character back, skips anything that is not a digit and stops
    // once fourteen digits are placed. Leading extra digits are dropped: "12.345.678/0001-90"
    // gives 12345678000190, and "1-2" gives 00000000000012.
    for (size_t i = std::strlen(cnpj); i-- > 0 && place > 0;)
        if (cnpj[i] >= '0' && cnpj[i] <= '9') out.sz[--place] = cnpj[i];
    return out;
}

// The CNPJ-14 of a text field of a record.
MFText cnpj14At(const MFRecordBuffer& record, size_t at, size_t width) {
    // vText is limited to sizeof cnpj - 1 characters, so the buffer always keeps room for its
    // terminator whatever width the caller passes.
    char cnpj[TEXT_FIELD + 4];
    record.vText(at, width, cnpj, sizeof cnpj - 1);
    return cnpj14(cnpj);
}

// The digits of a text in their order.
MFText digitsOf(const char* source) {
    MFText out;
    size_t n = 0;
    // The test n + 1 < sizeof out.sz keeps one byte for the terminator, so digits beyond that are
    // dropped. Other characters are skipped, so "12.345-6" gives 123456.
    for (; *source != '\0' && n + 1 < sizeof out.sz; ++source)
        if (*source >= '0' && *source <= '9') out.sz[n++] = *source;
    out.sz[n] = '\0';
    return out;
}

// The IE's digits left-aligned in fourteen blanks (more digits make it longer).
MFText ieField(const char* ie) {
    const MFText digits = digitsOf(ie);
    // For example, "123.456" gives 123456 followed by eight blanks.
    return mfText("%-*s", static_cast<int>(IE_FIELD), digits.c());
}

MFText date8(int day) {
    MFText out;
    // The date is written straight into out.sz, which must take the nine bytes of YYYYMMDD and its
    // terminator.
    vDayToCotepeDate(day, out.sz);
    return out;
}

MFText time6(int32_t seconds) {
    MFText out;
    vSecondsToCotepeTime(seconds, out.sz);
    return out;
}

MFText version6(const MFRecordBuffer& firmware) {
    // Each of the three version bytes is read as a signed byte and printed in at least two digits.
    // Bytes 1, 2 and 10 give 010210, and a byte of 0xFF prints as -1.
    const auto part = [&](size_t i) { return static_cast<int>(static_cast<int8_t>(firmware.u8(firmware::VERSION + i))); };
    return mfText("%02d%02d%02d", part(0), part(1), part(2));
}

MFText fieldText(const MFRecordBuffer& record, size_t at, size_t width) {
    MFText out;
    // At most width characters go into out.sz, so width must leave room in it for the terminator.
    record.vText(at, width, out.sz, width);
    return out;
}

// A rate totalizer of a Z reduction: its letter ('T' ICMS, 'S' ISS), rate
// in hundredths of a percent and value.
struct RateTotalizer {
    char letter;
    int rate;
    long long value;
};

// Code k takes the two bytes at RATE_CODES + 2k. Bit 7 of the first byte chooses ISS over ICMS,
// and its low six bits with the whole second byte form the rate. Bit 6 is not used. The bytes
// 0x86, 0x40 give 'S' with rate (6 << 8) | 0x40 = 1600, that is 16.00%.
RateTotalizer rateTotalizer(const MFRecordBuffer& reduction, int k) {
    const size_t code = z::RATE_CODES + 2 * static_cast<size_t>(k);
    const uint8_t first = reduction.u8(code);
    // The value of totalizer k lies AMOUNT_SLOT bytes per index past RATE_TOTALS.
    return {(first & 0x80) != 0 ? 'S' : 'T', ((first & 0x3F) << 8) | reduction.u8(code + 1),
            reduction.llAmount(z::RATE_TOTALS + AMOUNT_SLOT * static_cast<size_t>(k), AMOUNT_SLOT)};
}

// The special totalizers in the order of their E13 and R03 lines.
struct Special {
    const char* label;
    size_t at;
};
// R03 writes all thirteen entries in this order. E13 writes the first twelve, then its 60A
// records, and the OPNF entry last.
constexpr Special SPECIALS[] = {{"AS", z::ISS_INCREASES},      {"AT", z::ICMS_INCREASES}, {"Can-S", z::ISS_CANCELLATIONS},
                                {"Can-T", z::ICMS_CANCELLATIONS}, {"DS", z::ISS_DISCOUNTS},  {"DT", z::ICMS_DISCOUNTS},
                                {"F1", z::F1},                   {"FS1", z::FS1},           {"I1", z::I1},
                                {"IS1", z::IS1},                 {"N1", z::N1},             {"NS1", z::NS1},
                                {"OPNF", z::NON_FISCAL}};
// This is the index of OPNF, the last entry of SPECIALS.
constexpr size_t NON_FISCAL_SPECIAL = 12;

long long llSlot(const MFRecordBuffer& reduction, size_t at) { return reduction.llAmount(at, AMOUNT_SLOT); }

}  // namespace

void vDayToCotepeDate(int day, char* out) { DOCGEN::vDwordToCotepeDate(day, out); }

void vSecondsToCotepeTime(int seconds, char* out) {
    // Hours, minutes and seconds come from integer division. For example, 45296 s is 12 h, 34 min
    // and 56 s, which gives 123456.
    vPutField(out, COTEPE_TIME_SIZE, mfText("%02d%02d%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60).c());
}

// ---- The serial table ----

int MFSerialTable::bCheckSerial(const char* serial) {
    // A null serial counts as the empty text. Only the first SERIAL_SIZE - 1 characters are
    // compared, so serials that differ only after the twentieth character count as the same.
    const char* given = serial == nullptr ? "" : serial;
    for (int i = 0; i < count; ++i)
        if (std::strncmp(serials[i], given, SERIAL_SIZE - 1) == 0) return 0;
    // A full table does not store the serial, so each later occurrence of an unstored serial is
    // reported as new again.
    if (count < CAPACITY) {
        vPutField(serials[count], given);
        ++count;
    }
    return 1;
}

// ---- The generator ----

MFRegisterGenerator::MFRegisterGenerator(const MFWorkFileReader& files, DOCGEN& docgen, const MFArming& armed,
                                         MFSerialTable& table)
    : reader(files), fanOut(docgen), arming(armed), serials(table) {}

MFRecordBuffer MFRegisterGenerator::last(int type) const {
    MFRecordBuffer record;
    // With no record of the type the index is -1, and the buffer keeps its default contents.
    reader.bRead(type, reader.iCount(type) - 1, record);
    return record;
}

namespace {

// The identity of the last serialization record; generations 1 and 2 also
// tell the fan-out the serial number, for the detail-memory analyser.
Identity readIdentity(const MFWorkFileReader& reader, DOCGEN& fanOut) {
    MFRecordBuffer record;
    // The serial is handed to the fan-out only when the record was actually read. In either case
    // the identity is built from the buffer.
    const bool read = reader.bRead(SERIALIZATION, reader.iCount(SERIALIZATION) - 1, record);
    const Identity id = identityOf(record);
    if (read && !reader.bThird())
        vPutField(fanOut.szMFSerialNumber, id.serial);
    return id;
}

// The E01 and R01 texts the two registers share.
struct EcfTexts {
    Identity id;
    MFText version;
    MFText date;
    MFText time;
    MFText cnpj;
    MFText ie;
};

// Version, date and time come from the last firmware record, and CNPJ and IE from the last
// fiscalization record.
EcfTexts ecfTexts(const MFWorkFileReader& reader, DOCGEN& fanOut) {
    MFRecordBuffer firmware;
    MFRecordBuffer user;
    reader.bRead(FIRMWARE_VERSION, reader.iCount(FIRMWARE_VERSION) - 1, firmware);
    reader.bRead(FISCALIZATION, reader.iCount(FISCALIZATION) - 1, user);
    // A braced initializer runs left to right, so readIdentity runs before the other fields are
    // formatted. The IE here is the field as stored, not padded by ieField.
    return {readIdentity(reader, fanOut), version6(firmware), date8(firmware.iDay()), time6(firmware.iTime()),
            cnpj14At(user, fiscalization::CNPJ, TEXT_FIELD), fieldText(user, fiscalization::IE, TEXT_FIELD)};
}

// When a record was made: its day, then its time.
using Moment = std::pair<int, int32_t>;
// std::pair compares the day first and then the time, so the comparisons order moments in time.
Moment momentOf(const MFRecordBuffer& record) { return {record.iDay(), record.iTime()}; }

// The users (fiscalization records) by the moment of their registration,
// found for a record without walking them one by one: the running latest
// moment from the first user on and the running earliest from the last
// back never decrease, so each search is a binary one.
class UserSearch {
public:
    explicit UserSearch(const MFWorkFileReader& files) : reader(files) {
        const int users = reader.iCount(FISCALIZATION);
        latestUpTo.resize(static_cast<size_t>(users));
        earliestFrom.resize(static_cast<size_t>(users));
        MFRecordBuffer user;
        // If a read fails, the loop stops and the later entries keep value-initialised (0, 0)
        // moments.
        for (int i = 0; i < users && reader.bRead(FISCALIZATION, i, user); ++i) {
            const Moment moment = momentOf(user);
            // latestUpTo is the running maximum from the front: user days 5, 3, 8 give 5, 5, 8.
            latestUpTo[static_cast<size_t>(i)] = i == 0 ? moment : std::max(latestUpTo[static_cast<size_t>(i) - 1], moment);
            earliestFrom[static_cast<size_t>(i)] = moment;
        }
        // earliestFrom becomes the running minimum from the back, so days 5, 3, 8 give 3, 3, 8.
        // With zero or one user the loop does not run.
        for (size_t i = earliestFrom.size(); i-- > 1;) earliestFrom[i - 1] = std::min(earliestFrom[i - 1], earliestFrom[i]);
    }

    // The user in force at a record: the latest registered not later than
    // it, else the first.
    MFRecordBuffer inForce(const MFRecordBuffer& record) const {
        const Moment moment = momentOf(record);
        // earliestFrom never decreases, so the predicate is true for a prefix. end is the first
        // index whose suffix minimum is later than the record. With 3, 3, 8 a record on day 6
        // gives end 2, hence user 1. Day 2 gives begin, hence user 0, and day 9 gives user 2.
        const auto end = std::partition_point(earliestFrom.begin(), earliestFrom.end(),
                                              [&](const Moment& earliest) { return earliest <= moment; });
        return at(end == earliestFrom.begin() ? 0 : static_cast<int>(end - earliestFrom.begin()) - 1);
    }
    // The user at the installation of an MFD: the first registered not
    // earlier than its record, else the last.
    MFRecordBuffer atInstallation(const MFRecordBuffer& record) const {
        const Moment moment = momentOf(record);
        // This finds the first user whose running latest moment is not earlier than the record.
        // With 5, 5, 8, day 4 gives user 0, day 6 gives user 2, and day 9 finds none, hence the
        // last user.
        const auto first = std::partition_point(latestUpTo.begin(), latestUpTo.end(),
                                                [&](const Moment& latest) { return latest < moment; });
        // With no users this is -1, which at passes on unchanged.
        const int last = static_cast<int>(latestUpTo.size()) - 1;
        return at(first == latestUpTo.end() ? last : static_cast<int>(first - latestUpTo.begin()));
    }
    // User `index` (0-based); zeros when there is none. Indexes past the
    // last user give the last.
    MFRecordBuffer at(int index) const {
        MFRecordBuffer user;
        // The index is clamped to the last user. With no users the clamp gives -1.
        reader.bRead(FISCALIZATION, std::min(index, static_cast<int>(latestUpTo.size()) - 1), user);
        return user;
    }

private:
    const MFWorkFileReader& reader;
    // latestUpTo holds the running maximum moment from the first user up to each index.
    std::vector<Moment> latestUpTo;
    // earliestFrom holds the running minimum moment from each index to the last user.
    std::vector<Moment> earliestFrom;
};

}  // namespace

void MFRegisterGenerator::vGenerateAll() {
    // The printer of the last serialization record names every register,
    // whatever the detail memory read before or after names.
    const Identity id = readIdentity(reader, fanOut);
    fanOut.vSetFiscalMemoryPrinter(id.letter, id.type, id.brand, id.model);
    // E01 is handed over before E12, whose lines also report each reduction's day and CRZ through
    // vCTPSetRegisterE01Range.
    vGenerateRegisterE01();
    vGenerateRegisterE02();
    vGenerateRegisterE04();
    vGenerateRegisterE05();
    vGenerateRegisterE06();
    vGenerateRegisterE07();
    vGenerateRegisterE08();
    vGenerateRegisterE09();
    vGenerateRegisterE10();
    vGenerateRegisterE12();
    vGenerateRegisterE13();
    vGenerateRegisterR01();
    vGenerateRegisterR02();
    vGenerateRegisterR03();
}

void MFRegisterGenerator::vGenerateRegisterE01() {
    const EcfTexts e = ecfTexts(reader, fanOut);
    fanOut.vCTPSetRegisterE01(e.id.serial, e.id.letter, e.id.type, e.id.brand, e.id.model, e.version.c(), e.date.c(),
                              e.time.c(), ECF_SEQUENCE, e.cnpj.c(), SOURCE_MF);
}

void MFRegisterGenerator::vGenerateRegisterE02() {
    const Identity id = readIdentity(reader, fanOut);
    const int users = reader.iCount(FISCALIZATION);
    const MFRecordBuffer user = last(FISCALIZATION);
    // "%2.2d" gives at least two zero-padded digits, so three users give 03. The same text is also
    // passed to vCTPSetUserNumber.
    const MFText number = mfText("%2.2d", users);
    // E02 gets the IE digits padded to fourteen blanks, while E04 gets the bare digits and R01 the
    // raw field.
    const MFText ie = ieField(fieldText(user, fiscalization::IE, TEXT_FIELD).c());
    const MFText cnpj = cnpj14At(user, fiscalization::CNPJ, TEXT_FIELD);
    fanOut.vCTPSetRegisterE02(id.serial, id.letter, id.model, cnpj.c(), ie.c(), "", "", date8(user.iDay()).c(),
                              time6(user.iTime()).c(), mfText("%06d", user.i32(fiscalization::CRO)).c(), "",
                              number.c());
    fanOut.vCTPSetUserNumber(number.c());
    // The current user also names the Sintegra file's establishment (records
    // 10 and 90), where the journal that follows names none.
    fanOut.iSINSetECFid(id.serial, "", cnpj.c(), ie.c());
}

void MFRegisterGenerator::vGenerateRegisterE04() {
    const Identity id = readIdentity(reader, fanOut);
    const UserSearch users(reader);
    MFRecordBuffer gt;
    // Each GT record gives one line.
    for (int k = 0; reader.bRead(GT, k, gt); ++k) {
        // GT records past the last user stay with the last user's fields.
        const MFRecordBuffer user = users.at(k);
        // The line number is k + 1 in two digits, and the GT amount is read from eight bytes and
        // written in eighteen digits.
        fanOut.vCTPSaveRegisterE04(id.serial, id.letter, id.model, mfText("%02d", k + 1).c(), date8(user.iDay()).c(),
                                   time6(user.iTime()).c(), cnpj14At(user, fiscalization::CNPJ, TEXT_FIELD).c(),
                                   digitsOf(fieldText(user, fiscalization::IE, TEXT_FIELD).c()).c(),
                                   mfText("%06d", user.i32(fiscalization::CRO)).c(),
                                   mfText("%018lld", gt.llAmount(gt::GT, 8)).c());
    }
}

void MFRegisterGenerator::vGenerateRegisterE05() {
    const Identity id = readIdentity(reader, fanOut);
    MFRecordBuffer user;
    // There is one E05 line per user, from its own CNPJ, moment and GT coding letters.
    for (int i = 0; reader.bRead(FISCALIZATION, i, user); ++i)
        fanOut.vCTPSaveRegisterE05(id.serial, id.letter, id.model, cnpj14At(user, fiscalization::CNPJ, TEXT_FIELD).c(),
                                   date8(user.iDay()).c(), time6(user.iTime()).c(),
                                   fieldText(user, fiscalization::GT_CODING, fiscalization::GT_CODING_LETTERS).c());
}

void MFRegisterGenerator::vGenerateRegisterE06() {
    const Identity id = readIdentity(reader, fanOut);
    const UserSearch users(reader);
    MFRecordBuffer symbol;
    for (int i = 0; reader.bRead(CURRENCY_SYMBOL, i, symbol); ++i) {
        // Each currency-symbol record takes the CNPJ of the user in force at its moment.
        const MFRecordBuffer user = users.inForce(symbol);
        fanOut.vCTPSaveRegisterE06(id.serial, id.letter, id.model, cnpj14At(user, fiscalization::CNPJ, TEXT_FIELD).c(),
                                   date8(symbol.iDay()).c(), time6(symbol.iTime()).c(),
                                   fieldText(symbol, currency::SYMBOL, currency::SYMBOL_FIELD).c());
    }
}

void MFRegisterGenerator::vGenerateRegisterE07() {
    const Identity id = readIdentity(reader, fanOut);
    MFRecordBuffer firmware;
    // There is one E07 line per firmware record, with its version and day.
    for (int i = 0; reader.bRead(FIRMWARE_VERSION, i, firmware); ++i)
        fanOut.vCTPSaveRegisterE07(id.serial, id.letter, id.model, version6(firmware).c(), date8(firmware.iDay()).c());
}

void MFRegisterGenerator::vGenerateRegisterE08() {
    const Identity id = readIdentity(reader, fanOut);
    const UserSearch users(reader);
    MFRecordBuffer mfd;
    for (int i = 0; reader.bRead(MFD_SERIAL, i, mfd); ++i) {
        const MFText serial = fieldText(mfd, mfdserial::SERIAL, TEXT_FIELD);
        // Serials already in the table give no line, including any put there earlier through the
        // same shared table.
        if (serials.bCheckSerial(serial.c()) == 0) continue;
        // The MFD line names the user at its installation, not the user in force.
        const MFRecordBuffer user = users.atInstallation(mfd);
        fanOut.vCTPSaveRegisterE08(id.serial, id.letter, id.model,
                                   cnpj14At(user, fiscalization::CNPJ, TEXT_FIELD).c(), serial.c());
    }
}

void MFRegisterGenerator::vGenerateRegisterE09() {
    const Identity id = readIdentity(reader, fanOut);
    MFRecordBuffer restart;
    for (int i = 0; reader.bRead(INTERVENTION_EXIT, i, restart); ++i)
        fanOut.vCTPSaveRegisterE09(id.serial, id.letter, id.model, mfText("%06d", restart.i32(restart::CRO)).c(),
                                   date8(restart.iDay()).c(), time6(restart.iTime()).c(),
                                   restart.u8(restart::MARK) != 0 ? 'S' : 'N');
}

void MFRegisterGenerator::vGenerateRegisterE10() {
    const Identity id = readIdentity(reader, fanOut);
    MFRecordBuffer reading;
    // Each MFD reading carries its own CNPJ field and width, so the user records are not
    // consulted.
    for (int i = 0; reader.bRead(MFD_READING, i, reading); ++i)
        fanOut.vCTPSaveRegisterE10(id.serial, id.letter, id.model, mfText("%06d", reading.i32(mfdreading::CFD)).c(),
                                   date8(reading.iDay()).c(), mfText("%06d", reading.i32(mfdreading::FIRST_COO)).c(),
                                   mfText("%06d", reading.i32(mfdreading::LAST_COO)).c(),
                                   cnpj14At(reading, mfdreading::CNPJ, mfdreading::CNPJ_FIELD).c());
}

template <class Forward>
void MFRegisterGenerator::vEachReductionLine(Forward forward) {
    // The identity is read once per pass and shared by all of that pass's lines.
    const Identity id = readIdentity(reader, fanOut);
    MFRecordBuffer reduction;
    for (int i = 0; reader.bRead(Z_REDUCTION, i, reduction); ++i) {
        const int crz = reduction.i32(z::CRZ);
        // Only the low byte of the ISS discounts tells the discount incidence.
        const char flag = reduction.u8(z::ISS_DISCOUNTS) != 0 ? 'S' : 'N';
        // The day and the CRZ travel both as numbers and as text. The user index is written in two
        // digits, CRZ, COO and CRO in six, and the gross sale in fourteen.
        forward(reduction.iDay(), crz, id, mfText("%02d", reduction.i32(z::USER_INDEX)), mfText("%06d", crz),
                mfText("%06d", reduction.i32(z::COO)), mfText("%06d", reduction.i32(z::CRO)), date8(reduction.iDay()), time6(reduction.iTime()),
                mfText("%014lld", reduction.llAmount(z::GROSS_SALE, AMOUNT_SLOT)), flag);
    }
}

void MFRegisterGenerator::vGenerateRegisterE12() {
    vEachReductionLine([this](int day, int crz, const Identity& id, const MFText& user, const MFText& crz6,
                              const MFText& coo, const MFText& cro, const MFText& date, const MFText& time,
                              const MFText& gross, char flag) {
        fanOut.vCTPSetRegisterE12(day, crz, id.serial, id.letter, id.model, user.c(), crz6.c(), coo.c(), cro.c(),
                                  NO_MOVEMENT_DATE, date.c(), time.c(), gross.c(), flag);
        // Each reduction also reports its day, date and CRZ to the fan-out's E01 range.
        fanOut.vCTPSetRegisterE01Range(day, date.c(), crz);
    });
}

void MFRegisterGenerator::vGenerateRegisterR02() {
    vEachReductionLine([this](int day, int crz, const Identity& id, const MFText& user, const MFText& crz6,
                              const MFText& coo, const MFText& cro, const MFText& date, const MFText& time,
                              const MFText& gross, char flag) {
        fanOut.vPAFSetRegisterR02(day, crz, id.serial, id.letter, id.model, user.c(), crz6.c(), coo.c(), cro.c(),
                                  NO_MOVEMENT_DATE, date.c(), time.c(), gross.c(), flag);
    });
}

int MFRegisterGenerator::iRateTotalizers(const MFRecordBuffer& reduction) {
    // The count byte is read as signed, so a byte of 0xF0 is -16 and yields 0.
    const int count = static_cast<int8_t>(reduction.u8(z::RATE_COUNT));
    if (count > MAX_RATE_TOTALIZERS) {
        // leftOut is never reset, and both E13 and R03 call this for every reduction, so one
        // oversized count fails the whole run.
        leftOut = true;
        return MAX_RATE_TOTALIZERS;
    }
    return count < 0 ? 0 : count;
}

bool MFRegisterGenerator::bArmedFor(const MFRecordBuffer& reduction) const {
    // Every reduction with the armed CRZ gets 60A records, not only the first.
    return arming.bArmed && reduction.i32(z::CRZ) == arming.iCRZ;
}

void MFRegisterGenerator::vGenerateRegisterE13() {
    MFRecordBuffer reduction;
    for (int i = 0; reader.bRead(Z_REDUCTION, i, reduction); ++i) {
        const int crz = reduction.i32(z::CRZ);
        const MFText crz6 = mfText("%06d", crz);
        const bool armed = bArmedFor(reduction);
        const auto save60A = [&](const char* label, long long value) {
            // The 60A records carry the armed day, not the reduction's own day.
            if (armed) fanOut.vSINSave60A(arming.iDay, crz, label, value);
        };
        int icms = 0;
        int iss = FIRST_ISS_NUMBER;
        long long issTotal = 0;
        const int rates = iRateTotalizers(reduction);
        for (int k = 0; k < rates; ++k) {
            const RateTotalizer t = rateTotalizer(reduction, k);
            // Pre-increment numbers ICMS from 1 and post-increment numbers ISS from 21. Only ICMS
            // rates get their own 60A record, labelled by the four-digit rate, while ISS values
            // only add up into issTotal.
            const int number = t.letter == 'T' ? ++icms : iss++;
            if (t.letter == 'T') save60A(mfText("%04d", t.rate).c(), t.value);
            else issTotal += t.value;
            // The label joins number, letter and rate, so the second ICMS rate at 17.00% gives
            // 02T1700. The value is written in thirteen digits.
            fanOut.vCTPSetRegisterE13(crz6.c(), mfText("%2.2d%c%04d", number, t.letter, t.rate).c(),
                                      mfText("%013lld", t.value).c());
        }
        for (size_t s = 0; s < NON_FISCAL_SPECIAL; ++s)
            fanOut.vCTPSetRegisterE13(crz6.c(), SPECIALS[s].label, mfText("%013lld", llSlot(reduction, SPECIALS[s].at)).c());
        // Each 60A sum adds the ICMS slot and its ISS counterpart.
        save60A("F", llSlot(reduction, z::F1) + llSlot(reduction, z::FS1));
        save60A("I", llSlot(reduction, z::I1) + llSlot(reduction, z::IS1));
        save60A("N", llSlot(reduction, z::N1) + llSlot(reduction, z::NS1));
        save60A("ISS", issTotal);
        save60A("CANC", llSlot(reduction, z::ICMS_CANCELLATIONS) + llSlot(reduction, z::ISS_CANCELLATIONS));
        save60A("DESC", llSlot(reduction, z::ICMS_DISCOUNTS) + llSlot(reduction, z::ISS_DISCOUNTS));
        // OPNF goes out after the 60A records, as the last line of the reduction.
        fanOut.vCTPSetRegisterE13(crz6.c(), SPECIALS[NON_FISCAL_SPECIAL].label,
                                  mfText("%013lld", llSlot(reduction, z::NON_FISCAL)).c());
    }
}

void MFRegisterGenerator::vGenerateRegisterR01() {
    const EcfTexts e = ecfTexts(reader, fanOut);
    // Unlike E01, R01 also gets the stored IE text, followed by ten empty fields.
    fanOut.vPAFSetRegisterR01(e.id.serial, e.id.letter, e.id.type, e.id.brand, e.id.model, e.version.c(), e.date.c(),
                              e.time.c(), ECF_SEQUENCE, e.cnpj.c(), e.ie.c(), "", "", "", "", "", "", "", "", "", "");
}

void MFRegisterGenerator::vGenerateRegisterR03() {
    MFRecordBuffer reduction;
    for (int i = 0; reader.bRead(Z_REDUCTION, i, reduction); ++i) {
        const MFText crz6 = mfText("%06d", reduction.i32(z::CRZ));
        const int rates = iRateTotalizers(reduction);
        for (int k = 0; k < rates; ++k) {
            const RateTotalizer t = rateTotalizer(reduction, k);
            // R03 labels carry 00 instead of E13's numbering, so 17.00% ICMS gives 00T1700.
            fanOut.vPAFSetRegisterR03(crz6.c(), mfText("00%c%04d", t.letter, t.rate).c(), mfText("%013lld", t.value).c());
        }
        for (const Special& special : SPECIALS)
            fanOut.vPAFSetRegisterR03(crz6.c(), special.label, mfText("%013lld", llSlot(reduction, special.at)).c());
    }
}

// ---- The parse ----

int iParseMFRegisters(MFWorkFileReader& reader, DOCGEN* fanOut, const MFArming& arming, MFSerialTable& serials) {
    // When the open fails, nothing is generated and the work files stay on disk.
    if (fanOut == nullptr || reader.iOpen() != 0) return 1;
    MFRegisterGenerator generator(reader, *fanOut, arming, serials);
    generator.vGenerateAll();
    reader.vClose();
    // Removal follows closing and happens whether or not an entry was left out.
    reader.vRemove();
    if (!generator.bLeftOut()) return 0;
    // The job is marked after the files are gone, and 1 is returned.
    fanOut->vSetEntryLeftOut();
    return 1;
}
