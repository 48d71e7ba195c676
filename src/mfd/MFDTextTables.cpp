// The end text tables of a third-generation MFD image, loaded into the
// analyser's cMFDList, and the expansion of the data-block references that
// texts elsewhere in the image carry.
#include <sys/stat.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "mfd/MFDCORE.h"

namespace {

// The closing block after the tables when the image carries keys (kind-3
// readings have the longer one).
constexpr long long CLOSING_BLOCK = 404;
constexpr long long CLOSING_BLOCK_KIND_3 = 674;
constexpr long long COUNT_BYTES = 4;
constexpr long long SEPARATOR_BYTES = 2;
constexpr size_t ID_BYTES = 2;
// Characters kept of an item text and of a data-block text.
constexpr size_t ITEM_KEPT = 254;
constexpr size_t DATA_BLOCK_KEPT = cMFDList::DATA_BLOCK_TEXT_SIZE - 1;
constexpr char REFERENCE = 0x1E;
constexpr size_t REFERENCE_BYTES = 3;

// Reads n bytes at a file offset; false when they are not all there.
bool bReadAt(FILE* image, long long offset, void* out, size_t n) {
    return fseeko(image, static_cast<off_t>(offset), SEEK_SET) == 0 && fread(out, 1, n, image) == n;
}

// The u32 little-endian count at a file offset; false when it is not there.
bool bCountAt(FILE* image, long long offset, long long* count) {
    unsigned char bytes[COUNT_BYTES];
    if (offset < 0 || !bReadAt(image, offset, bytes, sizeof bytes)) return false;
    *count = static_cast<long long>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

}  // namespace

template <class G>
void MFDAnalyser<G>::vLoadEntries(long long from, long long count, bool items) {
    // The whole table in one read; entries are a u16 id and a NUL-terminated
    // text, and an entry that the table's end cuts short is left out.
    std::vector<char> table;
    try {
        table.resize(static_cast<size_t>(count));
    } catch (const std::exception&) {
        return;
    }
    if (!bReadAt(pImage, from, table.data(), table.size())) return;
    size_t at = 0;
    while (at + ID_BYTES <= table.size()) {
        const int id = static_cast<unsigned char>(table[at]) | static_cast<unsigned char>(table[at + 1]) << 8;
        at += ID_BYTES;
        const char* text = table.data() + at;
        const void* nul = std::memchr(text, 0, table.size() - at);
        if (nul == nullptr) break;
        const size_t length = static_cast<size_t>(static_cast<const char*>(nul) - text);
        const size_t width = items ? ITEM_KEPT : DATA_BLOCK_KEPT;
        const std::string kept(text, length < width ? length : width);
        if (items)
            clsTextTables.AddItem(id, kept.c_str());
        else
            clsTextTables.AddDataBlock(id, kept.c_str());
        at += length + 1;
    }
}

template <class G>
void MFDAnalyser<G>::vLoadItemDataBlockTables() {
    struct stat st;
    if (pImage == nullptr || fstat(fileno(pImage), &st) != 0) return;
    long long end = static_cast<long long>(st.st_size);
    if (iKeysId > 0) end -= bKind3Reading ? CLOSING_BLOCK_KIND_3 : CLOSING_BLOCK;
    long long itemCountAt = end - COUNT_BYTES;
    if (!bKind3Reading) {
        long long dataBlockBytes = 0;
        if (!bCountAt(pImage, end - COUNT_BYTES, &dataBlockBytes)) return;
        const long long dataBlocksFrom = end - COUNT_BYTES - dataBlockBytes;
        if (dataBlocksFrom < 0) return;
        if (dataBlockBytes > 0) vLoadEntries(dataBlocksFrom, dataBlockBytes, false);
        itemCountAt = dataBlocksFrom - SEPARATOR_BYTES - COUNT_BYTES;
    }
    long long itemBytes = 0;
    if (bCountAt(pImage, itemCountAt, &itemBytes) && itemBytes > 0 && itemCountAt - itemBytes >= 0)
        vLoadEntries(itemCountAt - itemBytes, itemBytes, true);
    fseeko(pImage, 0, SEEK_SET);
}

template <class G>
void MFDAnalyser<G>::vRecoveryDataBlockText(char* text, size_t size) {
    if (text == nullptr || size == 0) return;
    const std::string in(text, strnlen(text, size - 1));
    std::string out;
    size_t at = 0;
    while (at < in.size()) {
        const size_t reference = in.find(REFERENCE, at);
        if (reference == std::string::npos) {
            out.append(in, at, std::string::npos);
            break;
        }
        out.append(in, at, reference - at);
        // The id's bytes; those past the text's end (its terminator) read as 0.
        const auto idByte = [&in](size_t i) { return i < in.size() ? static_cast<unsigned char>(in[i]) : 0; };
        const int id = idByte(reference + 1) | idByte(reference + 2) << 8;
        char block[cMFDList::DATA_BLOCK_TEXT_SIZE];
        if (clsTextTables.SearchDataBlock(id, block)) out += block;
        if (reference + REFERENCE_BYTES < in.size()) {
            at = reference + REFERENCE_BYTES;
            continue;
        }
        // The reference ends the text: a carriage return that ends it goes.
        if (!out.empty() && out.back() == '\r') out.pop_back();
        break;
    }
    const size_t length = out.size() < size - 1 ? out.size() : size - 1;
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
    clsConversion.vConvertString(reinterpret_cast<unsigned char*>(text));
}

template class MFDAnalyser<STMFDTHIRDGENERATION>;
template class MFDAnalyser<STMFDEARLYGENERATION>;
