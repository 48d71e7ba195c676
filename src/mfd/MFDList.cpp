// The text tables of a third-generation MFD image.
#include "mfd/MFDList.h"

#include <cstring>
#include <new>

// A null text is stored as empty; emplace leaves an id that is already there untouched, so the
// first text wins, and a failed allocation returns 0 with the table as before.
int cMFDList::iAdd(Table& table, int id, const char* text, size_t width) {
    if (text == nullptr) text = "";
    try {
        table.emplace(id, std::string(text, strnlen(text, width)));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int cMFDList::iSearch(const Table& table, int id, char* out) {
    const auto found = table.find(id);
    if (found == table.end()) return 0;
    // The terminator is copied too, so out needs the stored length plus one; the widths the adders
    // pass keep that within the table's buffer size.
    std::memcpy(out, found->second.c_str(), found->second.size() + 1);
    return 1;
}

int cMFDList::AddItem(int id, const char* text) { return iAdd(items, id, text, ITEM_TEXT_SIZE - 1); }

int cMFDList::AddDataBlock(int id, const char* text) {
    return iAdd(dataBlocks, id, text, DATA_BLOCK_TEXT_SIZE - 1);
}

int cMFDList::SearchItem(int id, char* out) const { return iSearch(items, id, out); }

int cMFDList::SearchDataBlock(int id, char* out) {
    const auto found = dataBlocks.find(id);
    if (found == dataBlocks.end()) return 0;
    std::string& text = found->second;
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "\r\r") == 0) text.pop_back();
    return iSearch(dataBlocks, id, out);
}
