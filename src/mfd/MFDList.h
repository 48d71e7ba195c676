// The text tables that close a third-generation MFD image: item texts and
// data-block texts that texts elsewhere in the image name by a 16-bit id.
// Each table keeps the first text given for an id; later ones are ignored.
#pragma once

#include <string>
#include <unordered_map>

class cMFDList {
public:
    // Room for an item text (255 characters) and a data-block text (60
    // characters), terminator included: the sizes of the buffers that the
    // searches fill.
    static constexpr int ITEM_TEXT_SIZE = 256;
    static constexpr int DATA_BLOCK_TEXT_SIZE = 61;

    void InitItemList() { ClearItemList(); }
    void InitDataBlockList() { ClearDataBlockList(); }
    bool isItemListEmpty() const { return items.empty(); }
    bool isDataBlockListEmpty() const { return dataBlocks.empty(); }
    // Keep a copy of the text, cut to the table's width, unless the id has
    // one already; 1, or 0 when no memory could be had (the table is then
    // unchanged).
    int AddItem(int id, const char* text);
    int AddDataBlock(int id, const char* text);
    // Copy the text of the id into out (ITEM_TEXT_SIZE or
    // DATA_BLOCK_TEXT_SIZE bytes) and return 1; 0 when the id is unknown.
    // A data-block text of more than 2 characters that ends with two
    // carriage returns loses the last one, in the table too.
    int SearchItem(int id, char* out) const;
    int SearchDataBlock(int id, char* out);
    void ClearItemList() { items.clear(); }
    void ClearDataBlockList() { dataBlocks.clear(); }

private:
    using Table = std::unordered_map<int, std::string>;
    static int iAdd(Table& table, int id, const char* text, size_t width);
    static int iSearch(const Table& table, int id, char* out);

    Table items;
    Table dataBlocks;
};
