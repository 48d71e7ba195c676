// The MFD images of the analyser's benchmarks, written a piece at a time
// into a file: a day of coupons of ten items whose texts stand in the end
// item table (4,500 entries) and whose text lines carry references to the
// end data-block table, both loaded by the reading's settings block; the
// same coupons with a settings block (the printer's whole state, which
// loads the end tables again) before every tenth coupon; and a day of
// non-fiscal receipts of 250 items with subtotal adjustments and a payment
// in a slip means.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "mfd_image.h"

namespace mfdbench {

constexpr int TABLE_TEXTS = 4500;
constexpr int COUPON_ITEMS = 10;
constexpr int RECEIPT_ITEMS = 250;

// The texts of the end item table, one per id.
inline mfdimage::TextTable itemTable() {
    mfdimage::TextTable table;
    for (int id = 1; id <= TABLE_TEXTS; ++id) {
        mfdimage::ItemText text;
        text.code = std::to_string(7890000 + id);
        text.description = "PRODUTO DE TESTE NUMERO " + std::to_string(id);
        std::string block = mfdimage::itemTextBlock(text);
        block.pop_back();
        table.emplace_back(static_cast<uint16_t>(id), block);
    }
    return table;
}

inline void coupon(mfdimage::ImageBuilder& piece, int i) {
    piece.couponStart(8421, i % 86400);
    for (int n = 0; n < COUPON_ITEMS; ++n) {
        mfdimage::Sale sale;
        sale.textId = static_cast<uint16_t>(1 + (i * COUPON_ITEMS + n) % TABLE_TEXTS);
        sale.unitPrice = static_cast<uint64_t>(100 + (i + n) % 900);
        sale.priceWidth = 3;
        piece.sale(sale);
    }
    // A line that names two data blocks (ids 257 and 258).
    piece.textLine("OFERTA \x1E\x01\x01 E \x1E\x02\x01");
    piece.adjustment(false, false, true, 50).payment(1, 10000, 3).couponEnd(8421, i % 86400);
}

inline void receipt(mfdimage::ImageBuilder& piece, int i) {
    piece.receiptStart(8421, i % 86400);
    for (int n = 0; n < RECEIPT_ITEMS; ++n) piece.nonFiscalItem(3 + n % 5, static_cast<uint64_t>(100 + n), 2);
    piece.adjustment(false, true, true, 500).adjustment(true, false, true, 100);
    piece.textLine("RECEBIMENTO").payment(2, 40000, 3).receiptEnd(8421, i % 86400);
}

// The data blocks that the coupons' text line names.
inline mfdimage::TextTable dataBlockTable() { return {{0x0101, "PRECO BAIXO"}, {0x0102, "TODO DIA"}}; }

// The images: what the documents are and what comes before them.
enum class Images { COUPONS, SETTINGS_AND_COUPONS, RECEIPTS };

// Coupons between two settings blocks of the image that has them.
constexpr int COUPONS_PER_SETTINGS = 10;

// The settings block of the reading before the document numbered i: the
// counters of the documents before it.
inline mfdimage::ImageBuilder settings(int i) {
    const uint32_t coo = static_cast<uint32_t>(i + 1);
    mfdimage::ImageBuilder block;
    return block.settingsBlock(mfdimage::sampleBodyThird({coo, 0, 1, 0, static_cast<uint32_t>(i), 0, 0, 0, 0, 0}));
}

// Writes an image of the documents; its size in bytes. The reading header
// carries the kind digit given.
template <class Document>
long long writeImage(const std::string& path, int documents, Images images, Document document,
                     char kindDigit = '1') {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    long long written = 0;
    const auto put = [&](const mfdimage::ImageBuilder& piece) {
        if (std::fwrite(piece.bytes().data(), 1, piece.size(), file) != piece.size()) std::abort();
        written += static_cast<long long>(piece.size());
    };
    const bool receipts = images == Images::RECEIPTS;
    mfdimage::ImageBuilder head;
    head.readingHeader(kindDigit).serialization(mfdimage::Serialization()).fiscalization(mfdimage::Fiscalization());
    // The coupons' settings block loads the end tables.
    if (!receipts) head.append(settings(0));
    // The receipts' card admits slips.
    if (receipts) head.managerReportStart(8421, 0, 1).meansInclusion(1, 2, "Cartao").managerReportEnd(8421, 1);
    put(head);
    for (int i = 0; i < documents; ++i) {
        mfdimage::ImageBuilder piece;
        if (images == Images::SETTINGS_AND_COUPONS && i > 0 && i % COUPONS_PER_SETTINGS == 0) piece.append(settings(i));
        document(piece, i);
        put(piece);
    }
    mfdimage::ImageBuilder tail;
    if (!receipts) tail.endTables(itemTable(), dataBlockTable(), false);
    put(tail);
    std::fclose(file);
    return written;
}

}  // namespace mfdbench
