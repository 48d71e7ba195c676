// Fixture of the day-journal tests: a printer folder with its "Temp/" work
// folder in the test's own directory, a journal bound to it, and readers
// that look at the journal's bytes directly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "library_test.h"
#include "link/utils.h"
#include "writers/CotepeMfdInd.h"

namespace journaltest {

constexpr char PRINTER_FOLDER[] = "PRN0001/";
constexpr char WORK_FOLDER[] = "PRN0001/Temp/";
constexpr char JOURNAL[] = "PRN0001/Temp/temp_ctp.dat";
constexpr char GUARD[] = "PRN0001/Temp/temp_jornal_info.dat";
constexpr size_t LOG_BASE = 194818;

// One entry of the log as the file holds it.
struct LogEntry {
    char tag;
    size_t offset;  // of the tag byte
    std::string record;
};

inline uint32_t u32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return v;
}

inline int64_t i64At(const std::string& bytes, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return static_cast<int64_t>(v);
}

// The record sizes of the log, stated here independently of the library.
inline size_t recordSizeOf(char tag) {
    switch (tag) {
        case 'M': case 'S': return 200;
        case 'A': case 'P': return 192;
        case 'L': case 'T': return 36;
        default: return 0;
    }
}

// The log from its base to the end the header gives.
inline std::vector<LogEntry> parseLog(const std::string& bytes) {
    std::vector<LogEntry> entries;
    const size_t end = u32At(bytes, 440) == 0 ? LOG_BASE : u32At(bytes, 440);
    for (size_t at = LOG_BASE; at < end;) {
        const char tag = bytes.at(at);
        const size_t size = recordSizeOf(tag);
        if (size == 0) break;
        entries.push_back(LogEntry{tag, at, bytes.substr(at + 1, size)});
        at += 1 + size;
    }
    return entries;
}

// The guard's mask when the environment names none, as 40 hex digits.
constexpr char BUILT_IN_MASK_HEX[] = "ad31a152179b9dfadfe7d512ffa8ba147631eb03";

// SHA-1 of a file in hex as coreutils' sha1sum computes it, independently of
// the library; empty when the tool cannot run.
inline std::string sha1sumOf(const std::string& path) {
    std::string out;
    if (FILE* tool = popen(("sha1sum '" + path + "'").c_str(), "r")) {
        char line[256];
        if (std::fgets(line, sizeof line, tool) != nullptr) out = line;
        if (pclose(tool) != 0) out.clear();
    }
    return out.substr(0, out.find(' '));
}

// Bytes 150 to 169 of a guard block XORed with the mask given in hex, in hex.
inline std::string unmaskedGuardDigest(const std::string& guard, const std::string& hexMask) {
    if (guard.size() < 170 || hexMask.size() != 40) return "";
    std::string hex;
    for (size_t i = 0; i < 20; ++i) {
        const unsigned mask = static_cast<unsigned>(std::strtoul(hexMask.substr(2 * i, 2).c_str(), nullptr, 16));
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", (static_cast<uint8_t>(guard[150 + i]) ^ mask) & 0xFFu);
        hex += pair;
    }
    return hex;
}

inline std::string tagsOf(const std::vector<LogEntry>& entries) {
    std::string tags;
    for (const auto& e : entries) tags += e.tag;
    return tags;
}

class DayJournalTest : public zavrotest::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_EQ(iCreatePath(WORK_FOLDER), 0);
    }

    void bind(C_COTEPE_MFD_IND& j) { j.iSetPathsAndFile("./", PRINTER_FOLDER, WORK_FOLDER, JOURNAL); }
    void bind() { bind(journal); }

    std::string bytes() const { return zavrotest::readFile(JOURNAL); }
    // The guard holds the masked digest of the journal as it stands on disk.
    bool guardHoldsJournal(const std::string& hexMask = BUILT_IN_MASK_HEX) const {
        const std::string digest = sha1sumOf(JOURNAL);
        return !digest.empty() && unmaskedGuardDigest(zavrotest::readFile(GUARD), hexMask) == digest;
    }
    bool inconsistent() const { return bytes().at(461) == 1; }

    journal::ItemRecord itemSlot(int n) const {
        journal::ItemRecord item;
        const std::string b = bytes();
        journal::vDecode(reinterpret_cast<const uint8_t*>(b.data()) + 844 + (n - 1) * 192, item);
        return item;
    }
    journal::PaymentRecord paymentSlot(int n) const {
        journal::PaymentRecord payment;
        const std::string b = bytes();
        journal::vDecode(reinterpret_cast<const uint8_t*>(b.data()) + 192844 + (n - 1) * 36, payment);
        return payment;
    }
    journal::TicketRecord currentTicket() const {
        journal::TicketRecord ticket;
        const std::string b = bytes();
        journal::vDecode(reinterpret_cast<const uint8_t*>(b.data()) + 644, ticket);
        return ticket;
    }

    // A fiscal item with two price and three quantity decimals, rounded.
    void sellItem(int n, int quantity, long long price) {
        journal.iSetItemData(n, "789", "ITEM", quantity, "UN", price, "01T1800", 'A', '3', '2');
    }

    C_COTEPE_MFD_IND journal;
};

}  // namespace journaltest
