// Journals of the flash store for tests, written through the store's own
// write side from a plain recipe: record templates, documents (each opened
// by a record of a kind-0 template whose first field is the document key),
// the fixed fields of kind-1 records (which the store keeps once as shared
// structures) and data blocks. A journal is built into a started store (an
// image opened read-only keeps it in memory) or into an image file, and is
// read back and checked against its recipe.
//
// Recipe text, one statement a line; '#' starts a comment, blanks separate:
//   generation 2 | 3                       (3 when absent)
//   template <kind> <number> <type>:<flags>:<length> ...
//   block <value>                          a data block, numbered from 1 in order
//   record <kind> <number> <value> ...     one value a field; a record of kind 0
//                                          opens a document, the others follow it
// Numbers are decimal or 0x hexadecimal. A value is "text" (escapes \\ \"
// \n \xHH), 0x followed by hexadecimal byte pairs, key:<kind>:<document
// number> (the 3-byte key: bit 7 of its first byte the kind, the other 23
// bits the number, most significant byte first) or - (nothing). A value
// shorter than its field is padded with 0 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace journaltest {

struct RecipeField {
    uint8_t type;
    uint8_t flags;
    uint8_t length;
};

struct RecipeTemplate {
    uint8_t kind = 0;
    uint16_t number = 0;
    std::vector<RecipeField> fields;
    // As stream 0 stores it: number (u16), field count, three bytes a field.
    std::string bytes() const;
    uint32_t recordBytes() const;  // the fields' lengths together
};

struct RecipeRecord {
    uint8_t kind = 0;
    uint16_t number = 0;
    std::vector<std::string> values;  // one a field, at most its length
};

struct RecipeDocument {
    std::vector<RecipeRecord> records;  // the first of kind 0
};

struct JournalRecipe {
    uint8_t generation = 3;
    std::vector<RecipeTemplate> templates;
    std::vector<std::string> blocks;
    std::vector<RecipeDocument> documents;
    const RecipeTemplate* find(uint8_t kind, uint16_t number) const;
};

// A 3-byte document key.
std::string documentKey(uint8_t kind, uint32_t number);

// The record as the store is given it: each value at its field's place,
// padded with 0 bytes to the field's length.
std::string recordImage(const RecipeTemplate& t, const RecipeRecord& r);
// The record as the store gives it back into a buffer of 0 bytes: text
// fields (types 0, 3 and 5) hold nothing after their first 0 byte.
std::string readBackImage(const RecipeTemplate& t, const RecipeRecord& r);

// Parses recipe text; false with a message naming the line on a fault.
bool parseRecipe(const std::string& text, JournalRecipe* recipe, std::string* error);

// Writes the recipe through a started store (ejmain_init answered 0):
// templates, data blocks, documents. "" when done, else what failed.
template <class Store>
std::string buildJournal(Store& store, const JournalRecipe& recipe);

// Builds the recipe into a journal image file of its generation (a flat
// image of 528-byte slots, erased slots as 0xFF), written under a temporary
// name beside it and renamed over it when complete. "" when done.
std::string writeJournalImage(const std::string& path, const JournalRecipe& recipe);

// A journal read back against its recipe: each document walked record by
// record (template, kind, fields), found again by its key when the keys do
// not go down, and every data block read by its number.
struct Verification {
    uint32_t passed = 0;
    uint32_t failed = 0;
    uint32_t blocksFailed = 0;
    std::vector<std::string> problems;  // the first ones
    // "N passed, M failed" (and the failed data blocks, when any).
    std::string summary() const;
};

template <class Store>
Verification verifyJournal(Store& store, const JournalRecipe& recipe);
// Starts a store of the recipe's generation on the image (read-only) and
// verifies it.
Verification verifyJournalImage(const std::string& path, const JournalRecipe& recipe);

}  // namespace journaltest
