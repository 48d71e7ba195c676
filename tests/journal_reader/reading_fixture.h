// A generation-III reader over a journal image built from a reading
// journal, with the stand-in rebuilder installed for the document types the
// test names, and the requests, replies and chunk loops of its readings.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "journal/ZavroEJInterface_III.h"
#include "library_test.h"
#include "reading_journal.h"

namespace ejtest {

using Chunk = std::vector<uint8_t>;

// The chunks joined as the fiscal printer interface joins them: a later
// chunk that begins with 0xFF 0xFF loses those two bytes.
inline Chunk JoinChunks(const std::vector<Chunk>& chunks) {
    Chunk out;
    for (size_t i = 0; i < chunks.size(); ++i) {
        const Chunk& c = chunks[i];
        const size_t skip = i > 0 && c.size() >= 2 && c[0] == 0xFF && c[1] == 0xFF ? 2 : 0;
        out.insert(out.end(), c.begin() + static_cast<long>(skip), c.end());
    }
    return out;
}

// The chunk a reply hands out (its fields read by value: the records are packed).
template <class Reply>
Chunk ChunkOf(const Reply& reply) {
    const uint8_t* chunk = reply.pChunk;
    const uint16_t length = reply.wChunkLength;
    return Chunk(chunk, chunk + length);
}

class ReadingTest : public zavrotest::LibraryTest {
protected:
    std::unique_ptr<CZavroEJInterface_III> reader = std::make_unique<CZavroEJInterface_III>();
    static constexpr uint8_t USER = 3;

    // Builds the journal and binds the reader to it; the stand-in rebuilder
    // alone serves the given document types (the library's rebuilders and
    // initial documents need records these journals do not hold).
    void Open(const std::vector<journaltest::ReadingDocument>& documents,
              std::vector<uint16_t> rebuilt = {1, 2, 3, 5, 8, 10, 11}) {
        reader->NAND_CloseMFDFile();
        ASSERT_EQ(journaltest::writeJournalImage("journal3.img", journaltest::ReadingRecipe(3, USER, documents)), "");
        ASSERT_EQ(reader->NAND_SetMFDFile("journal3.img"), 0);
        reader->CEJInit_III();
        reader->Rebuilders() = ejfw::tEJRebuilders<CZavroEJInterface_III>{};
        for (uint16_t type : rebuilt)
            reader->Rebuilders().apDocument[type] = journaltest::CopyDocument<CZavroEJInterface_III>;
    }

    static ejfw::tEJReadBySerialRequest CooRequest(uint32_t first, uint32_t last, uint8_t user = USER) {
        ejfw::tEJReadBySerialRequest r{};
        r.dwFirstCoo = first;
        r.dwLastCoo = last;
        r.uchUser = user;
        r.uchHeaderKind = ejfw::HEADER_BY_COO;
        r.uchHeaderFlag = 1;
        r.uchFirstCall = 1;
        return r;
    }

    static ejfw::tEJReadByDateRequest DateRequest(uint16_t first, uint16_t last, bool byJournal,
                                                  uint8_t user = USER) {
        ejfw::tEJReadByDateRequest r{};
        r.wFirstDay = first;
        r.wLastDay = last;
        r.uchUser = user;
        r.uchHeaderFlag = 1;
        r.uchFirstCall = 1;
        r.uchByJournalDate = byJournal;
        return r;
    }

    // Runs a reading by COO to its end (at most `most` chunks); the result
    // code of the first call that failed goes to *failed.
    std::vector<Chunk> ReadByCoo(ejfw::tEJReadBySerialRequest request, int* failed = nullptr, int most = 10000) {
        std::vector<Chunk> chunks;
        for (int call = 0; call < most; ++call) {
            ejfw::tEJReadBySerialReply reply{};
            const int result = reader->command_ej_read_by_serial(&request, &reply);
            if (result != 0) {
                if (failed != nullptr) *failed = result;
                break;
            }
            chunks.push_back(ChunkOf(reply));
            if (!reply.uchMoreData) break;
            request.uchFirstCall = 0;
        }
        return chunks;
    }

    std::vector<Chunk> ReadByDate(ejfw::tEJReadByDateRequest request, ejfw::tEJReadByDateReply* first = nullptr,
                                  int* failed = nullptr) {
        std::vector<Chunk> chunks;
        for (int call = 0; call < 10000; ++call) {
            ejfw::tEJReadByDateReply reply{};
            const int result = reader->command_ej_read_by_date(&request, &reply);
            if (result != 0) {
                if (failed != nullptr) *failed = result;
                break;
            }
            if (call == 0 && first != nullptr) *first = reply;
            chunks.push_back(ChunkOf(reply));
            if (!reply.uchMoreData) break;
            request.uchFirstCall = 0;
        }
        return chunks;
    }
};

}  // namespace ejtest
