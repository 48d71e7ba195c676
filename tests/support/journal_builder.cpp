// The journal builder: recipe text, records as images, a journal written
// through the store's write side, the image file exported from the store's
// in-memory image, and the read-back check.
#include "journal_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "flashstore/ZavroBios.h"

namespace journaltest {

namespace {

// Taken from the store's own slot size, so the export matches the store's layout.
constexpr uint32_t SLOT_BYTES = flashstore::SLOT_SIZE;
// Caps only the stored problem texts. The passed and failed counts keep growing past it.
constexpr size_t MAX_PROBLEMS = 20;

// ---------------------------------------------------------------------------
// Recipe text

bool bNumber(const std::string& word, uint32_t limit, uint32_t* value) {
    // strtoul with base 0 accepts decimal, 0x-hex and 0-prefixed octal; for example, "0x10" gives
    // 16. The end check rejects trailing text, and the 10-character cap still admits "0xFFFFFFFF".
    if (word.empty() || word.size() > 10) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(word.c_str(), &end, 0);
    if (*end != '\0' || v > limit) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

// Gives -1 for any character outside 0-9, a-f and A-F.
int iHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends to out without clearing it. An odd digit count fails before anything is appended. For
// example, "41ff" appends 'A' and 0xFF.
bool bHexBytes(const std::string& digits, std::string* out) {
    if (digits.size() % 2 != 0) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int hi = iHexDigit(digits[i]), lo = iHexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// The text between quotes, its escapes resolved; *at moves past the closing quote.
bool bQuoted(const std::string& line, size_t* at, std::string* out) {
    // Starts one past *at, skipping the opening quote. Known escapes are \\, \", \n and \xHH. Any
    // other escape, or a line ending before the closing quote, fails.
    for (size_t i = *at + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            *at = i + 1;
            return true;
        }
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        if (++i >= line.size()) return false;
        switch (line[i]) {
            case '\\': out->push_back('\\'); break;
            case '"': out->push_back('"'); break;
            case 'n': out->push_back('\n'); break;
            case 'x': {
                // The two hex digits sit at i + 1 and i + 2, and a closing quote must still
                // follow. So i + 2 must be below the last index.
                if (i + 2 >= line.size() || !bHexBytes(line.substr(i + 1, 2), out)) return false;
                i += 2;
                break;
            }
            default: return false;
        }
    }
    return false;
}

// The words of a line; a quoted text is one word, kept with a leading '"'.
bool bWords(const std::string& line, std::vector<std::string>* words) {
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        // Outside quotes, '#' ends the line's words. Inside quotes bQuoted reads it as text.
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
            continue;
        }
        if (c == '"') {
            // The leading quote marks the word as quoted text. This lets bValue tell an empty
            // quoted text from a bare word, since bWords never yields an empty word.
            std::string text = "\"";
            if (!bQuoted(line, &at, &text)) return false;
            words->push_back(text);
            continue;
        }
        // A bare word ends at a blank, a CR or '#', so x#y yields only x.
        const size_t end = line.find_first_of(" \t\r#", at);
        words->push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? line.size() : end;
    }
    return true;
}

// "-" means an empty value, a leading quote means quoted text, 0x means hex bytes, and key:K:N
// builds a document key. K is limited to 0..1 and N to 23 bits; for example, key:1:5 gives
// documentKey(1, 5).
bool bValue(const std::string& word, std::string* value) {
    value->clear();
    if (word == "-") return true;
    if (word[0] == '"') {
        *value = word.substr(1);
        return true;
    }
    if (word.compare(0, 2, "0x") == 0) return bHexBytes(word.substr(2), value);
    if (word.compare(0, 4, "key:") == 0) {
        const size_t colon = word.find(':', 4);
        uint32_t kind = 0, number = 0;
        if (colon == std::string::npos || !bNumber(word.substr(4, colon - 4), 1, &kind) ||
            !bNumber(word.substr(colon + 1), 0x7FFFFF, &number))
            return false;
        *value = documentKey(static_cast<uint8_t>(kind), number);
        return true;
    }
    return false;
}

// Three colon-separated numbers, each 0..255; for example, "0:0:16" is type 0, flags 0, length 16.
bool bField(const std::string& word, RecipeField* f) {
    const size_t a = word.find(':'), b = word.find(':', a == std::string::npos ? a : a + 1);
    uint32_t type = 0, flags = 0, length = 0;
    if (a == std::string::npos || b == std::string::npos || !bNumber(word.substr(0, a), 255, &type) ||
        !bNumber(word.substr(a + 1, b - a - 1), 255, &flags) || !bNumber(word.substr(b + 1), 255, &length))
        return false;
    *f = RecipeField{static_cast<uint8_t>(type), static_cast<uint8_t>(flags), static_cast<uint8_t>(length)};
    return true;
}

// One statement; "" when it was taken, else what is wrong with it.
std::string sStatement(const std::vector<std::string>& w, JournalRecipe* recipe) {
    uint32_t a = 0, b = 0;
    if (w[0] == "generation") {
        if (w.size() != 2 || !bNumber(w[1], 3, &a) || a < 2) return "generation is 2 or 3";
        recipe->generation = static_cast<uint8_t>(a);
    } else if (w[0] == "template") {
        if (w.size() < 4 || !bNumber(w[1], 255, &a) || !bNumber(w[2], 0xFFFF, &b))
            return "template <kind> <number> <fields>";
        RecipeTemplate t;
        t.kind = static_cast<uint8_t>(a);
        t.number = static_cast<uint16_t>(b);
        for (size_t i = 3; i < w.size(); ++i) {
            RecipeField f{};
            if (!bField(w[i], &f)) return "a field is <type>:<flags>:<length>: " + w[i];
            t.fields.push_back(f);
        }
        recipe->templates.push_back(t);
    } else if (w[0] == "block") {
        std::string text;
        if (w.size() != 2 || !bValue(w[1], &text)) return "block <value>";
        recipe->blocks.push_back(text);
    } else if (w[0] == "record") {
        RecipeRecord r;
        if (w.size() < 3 || !bNumber(w[1], 255, &a) || !bNumber(w[2], 0xFFFF, &b))
            return "record <kind> <number> <values>";
        r.kind = static_cast<uint8_t>(a);
        r.number = static_cast<uint16_t>(b);
        for (size_t i = 3; i < w.size(); ++i) {
            std::string v;
            if (!bValue(w[i], &v)) return "not a value: " + w[i];
            r.values.push_back(v);
        }
        // A new document is added before the emptiness check, so a kind-0 record always has a
        // document to land in.
        if (r.kind == 0) recipe->documents.emplace_back();
        if (recipe->documents.empty()) return "a record before the first document";
        recipe->documents.back().records.push_back(r);
    } else {
        return "unknown statement " + w[0];
    }
    return "";
}

// ---------------------------------------------------------------------------
// Building

template <class Store>
std::string sBuildTemplates(Store& store, const JournalRecipe& recipe) {
    for (const RecipeTemplate& t : recipe.templates) {
        const std::string bytes = t.bytes();
        const uint8_t r = store.register_template(reinterpret_cast<const uint8_t*>(bytes.data()), t.kind);
        // Results 0 and 1 both count as success. Only results above 1 stop the build.
        if (r > 1)
            return "template " + std::to_string(t.number) + " of kind " + std::to_string(t.kind) + ": " +
                   std::to_string(r);
    }
    return "";
}

// The number each block of the recipe gets: the first of its text's.
std::vector<uint16_t> blockNumbers(const JournalRecipe& recipe) {
    std::map<std::string, uint16_t> first;
    std::vector<uint16_t> numbers;
    for (const std::string& text : recipe.blocks) {
        // emplace leaves an existing text alone, so a repeated text gets its first number. For
        // example, blocks "a", "b", "a" give 1, 2, 1.
        const auto inserted = first.emplace(text, static_cast<uint16_t>(first.size() + 1));
        numbers.push_back(inserted.first->second);
    }
    return numbers;
}

// The store must return, for each block, the number blockNumbers predicts: first-seen order, with
// repeats reusing their earlier number. Any other number or result fails the build.
template <class Store>
std::string sBuildBlocks(Store& store, const JournalRecipe& recipe) {
    const std::vector<uint16_t> expected = blockNumbers(recipe);
    for (size_t i = 0; i < recipe.blocks.size(); ++i) {
        const std::string& text = recipe.blocks[i];
        uint16_t number = 0;
        const uint8_t r = store.compress_data_block(reinterpret_cast<const uint8_t*>(text.data()),
                                                    static_cast<uint16_t>(text.size()), 0, &number);
        if (r != 0 || number != expected[i])
            return "data block " + std::to_string(i + 1) + ": " + std::to_string(r) + ", number " +
                   std::to_string(number);
    }
    return "";
}

// Fewer values than fields is allowed, because recordImage pads the missing fields with NULs. A
// value longer than its field is rejected.
std::string sCheckRecord(const JournalRecipe& recipe, const RecipeRecord& r, const RecipeTemplate** t) {
    *t = recipe.find(r.kind, r.number);
    if (*t == nullptr) return "no template " + std::to_string(r.number) + " of kind " + std::to_string(r.kind);
    if (r.values.size() > (*t)->fields.size()) return "more values than fields";
    for (size_t i = 0; i < r.values.size(); ++i)
        if (r.values[i].size() > (*t)->fields[i].length)
            return "value " + std::to_string(i + 1) + " longer than its field";
    return "";
}

template <class Store>
std::string sBuildDocuments(Store& store, const JournalRecipe& recipe) {
    for (size_t d = 0; d < recipe.documents.size(); ++d) {
        const std::vector<RecipeRecord>& records = recipe.documents[d].records;
        const std::string where = "document " + std::to_string(d + 1);
        // parseRecipe only makes documents that open with a kind-0 record. This check guards
        // recipes assembled in code.
        if (records.empty() || records[0].kind != 0) return where + ": does not open with a record of kind 0";
        for (size_t i = 0; i < records.size(); ++i) {
            const RecipeTemplate* t = nullptr;
            const std::string fault = sCheckRecord(recipe, records[i], &t);
            if (!fault.empty()) return where + ", record " + std::to_string(i + 1) + ": " + fault;
            // The template is selected before each record. The compress flag is 1 only for the
            // document's last record.
            uint8_t r = store.select_template(t->number, t->kind);
            const std::string image = recordImage(*t, records[i]);
            if (r == 0)
                r = store.compress_data_structure(reinterpret_cast<const uint8_t*>(image.data()),
                                                  i + 1 == records.size() ? 1 : 0);
            if (r != 0) return where + ", record " + std::to_string(i + 1) + ": " + std::to_string(r);
        }
    }
    return "";
}

// ---------------------------------------------------------------------------
// The image file

std::string sFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // For example, "img" gives ".", "/img" gives "/" and "a/b/img" gives "a/b".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A new empty file in the folder; "" when none could be made. With `stream`,
// the file stays open for writing in *stream (written through this stream,
// not opened again with truncation: on ext4 a file truncated and written
// anew is forced to disk when closed, half a gigabyte for a journal image).
std::string sTemporaryFile(const std::string& folder, const char* stem, FILE** stream = nullptr) {
    std::string pattern = folder + "/" + stem + ".XXXXXX";
    // mkstemp fills in the XXXXXX part and creates the file. Without a stream the descriptor is
    // closed and only the empty file's path is returned.
    const int fd = mkstemp(&pattern[0]);
    if (fd < 0) return "";
    if (stream == nullptr) {
        close(fd);
    } else if ((*stream = fdopen(fd, "wb")) == nullptr) {
        close(fd);
        std::remove(pattern.c_str());
        return "";
    }
    return pattern;
}

// Every slot from 0 to the last the store wrote: the written ones as the
// image holds them, the others erased.
template <class Store>
bool bExport(Store& store, FILE* out) {
    // Writes slot by slot up to each written slot. A gap is written as erased runs of at most 256
    // slots; for example, slots {0, 600} give slot 0, then 256 + 256 + 87 erased slots, then slot
    // 600.
    flashstore::CJournalImage& image = store.module().image();
    const std::vector<uint8_t> erased(SLOT_BYTES * 256, flashstore::ERASED_BYTE);
    uint8_t slot[SLOT_BYTES];
    uint32_t next = 0;
    for (uint32_t at : image.overlaySlots()) {
        for (; next < at; next += std::min<uint32_t>(256, at - next)) {
            const size_t n = std::min<uint32_t>(256, at - next) * SLOT_BYTES;
            if (std::fwrite(erased.data(), 1, n, out) != n) return false;
        }
        // Each written slot is copied as the image reads it back. A failed read or a short fwrite
        // stops the export.
        if (!image.bRead(at * SLOT_BYTES, slot, SLOT_BYTES) || std::fwrite(slot, 1, SLOT_BYTES, out) != SLOT_BYTES)
            return false;
        next = at + 1;
    }
    return true;
}

template <class Store>
std::string sWriteImage(const std::string& path, const JournalRecipe& recipe) {
    // The store starts on an empty temporary base file and builds the journal. The result is
    // exported to a second temporary file and renamed onto path only when every step succeeded.
    // The inner scope ends the store before the base file is removed.
    const std::string folder = sFolderOf(path);
    const std::string base = sTemporaryFile(folder, ".journal_base");
    if (base.empty()) return "cannot make a file in " + folder;
    std::string fault;
    {
        auto store = std::make_unique<Store>();
        store->NAND_SetMFDFile(base.c_str(), flashstore::ImageMode::ReadOnly);
        const uint8_t started = store->ejmain_init();
        fault = started != 0 ? "start-up: " + std::to_string(started) : buildJournal(*store, recipe);
        FILE* out = nullptr;
        const std::string part = fault.empty() ? sTemporaryFile(folder, ".journal_image", &out) : "";
        if (fault.empty() && part.empty()) fault = "cannot make a file in " + folder;
        if (fault.empty()) {
            // The flush result is checked before the close, and both must succeed for the rename.
            const bool written = out != nullptr && bExport(*store, out) && std::fflush(out) == 0;
            const bool closed = out != nullptr && std::fclose(out) == 0;
            // On any failure the partial file is removed, and path is left as it was.
            if (!written || !closed || std::rename(part.c_str(), path.c_str()) != 0) {
                std::remove(part.c_str());
                fault = "cannot write " + path;
            }
        }
        // The store is closed on every path once it was made, including after a failed start-up.
        store->NAND_CloseMFDFile();
    }
    std::remove(base.c_str());
    return fault;
}

// ---------------------------------------------------------------------------
// Reading back

void vProblem(Verification* v, const std::string& text) {
    // Keeps the first MAX_PROBLEMS texts and drops later ones.
    if (v->problems.size() < MAX_PROBLEMS) v->problems.push_back(text);
}

template <class Store>
void vCheckBlocks(Store& store, const JournalRecipe& recipe, Verification* v) {
    const std::vector<uint16_t> numbers = blockNumbers(recipe);
    for (size_t i = 0; i < recipe.blocks.size(); ++i) {
        const std::string& text = recipe.blocks[i];
        // The buffer is one byte longer than the text and filled with 0x55. A pass therefore needs
        // the text, a NUL written right after it, and a reported length equal to the text's size;
        // for example, "abc" must read back as "abc\0".
        std::string read(text.size() + 1, '\x55');
        uint16_t length = 0;
        const uint8_t r = store.decompress_data_block(numbers[i], reinterpret_cast<uint8_t*>(&read[0]),
                                                      static_cast<uint16_t>(read.size()), &length);
        if (r == 0 && length == text.size() && read.compare(0, text.size(), text) == 0 && read.back() == '\0') continue;
        ++v->blocksFailed;
        vProblem(v, "data block " + std::to_string(numbers[i]) + ": " + std::to_string(r) + ", length " +
                        std::to_string(length));
    }
}

// Reads the next record of the walk against the recipe's; *start is where
// its header lies.
template <class Store>
std::string sCheckNextRecord(Store& store, const JournalRecipe& recipe, const RecipeRecord& expected, uint32_t* start) {
    uint16_t number = 0;
    uint8_t kind = 0;
    uint8_t r = store.get_next_record_type(&number, &kind);
    if (r != 0) return "type " + std::to_string(r);
    *start = store.recordCursor()->recaddr;
    if (number != expected.number || kind != expected.kind)
        return "template " + std::to_string(number) + " of kind " + std::to_string(kind);
    const RecipeTemplate* t = recipe.find(kind, number);
    if (t == nullptr) return "no template in the recipe";
    std::string read(t->recordBytes(), '\0');
    r = store.retrieve_next_record(reinterpret_cast<uint8_t*>(&read[0]), static_cast<uint16_t>(read.size()));
    if (r != 0) return "retrieve " + std::to_string(r);
    // Compares against readBackImage rather than recordImage, so text fields are expected cleared
    // after their first NUL.
    return read == readBackImage(*t, expected) ? "" : "fields differ";
}

// The document's key as its field holds it.
std::string sKeyOf(const JournalRecipe& recipe, const RecipeDocument& document) {
    // The first record's first value, padded or cut with NULs to the first field's length; for
    // example, "ab" in a 4-byte field gives "ab\0\0". With no values the key is all NULs.
    const RecipeRecord& first = document.records[0];
    const RecipeTemplate* t = recipe.find(first.kind, first.number);
    std::string key = first.values.empty() ? "" : first.values[0];
    if (t != nullptr && !t->fields.empty()) key.resize(t->fields[0].length, '\0');
    return key;
}

// Uses bytewise std::string comparison, and equal neighbouring keys are allowed.
bool bKeysNeverGoDown(const JournalRecipe& recipe) {
    for (size_t d = 1; d < recipe.documents.size(); ++d)
        if (sKeyOf(recipe, recipe.documents[d]) < sKeyOf(recipe, recipe.documents[d - 1])) return false;
    return true;
}

// After a document that did not read back: on to the next document start.
template <class Store>
void vSkipToDocument(Store& store) {
    // Stops at a kind-0 record without consuming it, at result 1, or when goto_next_record fails.
    // The guard bounds the walk at 100000 steps.
    uint16_t number = 0;
    uint8_t kind = 0;
    for (uint32_t guard = 0; guard < 100000; ++guard) {
        const uint8_t r = store.get_next_record_type(&number, &kind);
        if ((r == 0 && kind == 0) || r == 1 || store.goto_next_record() != 0) return;
    }
}

template <class Store>
bool bFoundByKey(Store& store, const JournalRecipe& recipe, size_t d, uint32_t start) {
    const std::string key = sKeyOf(recipe, recipe.documents[d]);
    const uint8_t r = store.search_for_record_config(reinterpret_cast<const uint8_t*>(key.data()), 0,
                                                     static_cast<uint16_t>(key.size()));
    return r == 0 && store.recordCursor()->recaddr == start;
}

}  // namespace

// ---------------------------------------------------------------------------
// Recipes and records

std::string RecipeTemplate::bytes() const {
    // Template bytes: number little-endian, field count, then type, flags and length per field.
    // For example, number 0x0102 with one field 0:0:16 gives 02 01 01 00 00 10.
    std::string b{static_cast<char>(number & 0xFF), static_cast<char>(number >> 8), static_cast<char>(fields.size())};
    for (const RecipeField& f : fields) {
        b.push_back(static_cast<char>(f.type));
        b.push_back(static_cast<char>(f.flags));
        b.push_back(static_cast<char>(f.length));
    }
    return b;
}

uint32_t RecipeTemplate::recordBytes() const {
    uint32_t n = 0;
    for (const RecipeField& f : fields) n += f.length;
    return n;
}

// Returns the first match, as a pointer into templates that stays valid while the vector is
// unchanged.
const RecipeTemplate* JournalRecipe::find(uint8_t kind, uint16_t number) const {
    for (const RecipeTemplate& t : templates)
        if (t.kind == kind && t.number == number) return &t;
    return nullptr;
}

// Three bytes: the top bit is the kind's low bit, and the remaining 23 bits hold the number
// big-endian. For example, kind 1 and number 0x012345 give 0x81, 0x23, 0x45.
std::string documentKey(uint8_t kind, uint32_t number) {
    return std::string{static_cast<char>(((kind & 1) << 7) | ((number >> 16) & 0x7F)),
                       static_cast<char>((number >> 8) & 0xFF), static_cast<char>(number & 0xFF)};
}

// Each field takes its value cut or NUL-padded to its length, and a missing value becomes all
// NULs. For example, field lengths 4 and 2 with the single value "ab" give "ab\0\0\0\0".
std::string recordImage(const RecipeTemplate& t, const RecipeRecord& r) {
    std::string image;
    for (size_t i = 0; i < t.fields.size(); ++i) {
        std::string value = i < r.values.size() ? r.values[i].substr(0, t.fields[i].length) : "";
        value.resize(t.fields[i].length, '\0');
        image += value;
    }
    return image;
}

// For text fields of types 0, 3 and 5, everything from the first NUL to the field's end becomes
// NUL. For example, "a\x00bc" in a 4-byte field gives "a\0\0\0".
std::string readBackImage(const RecipeTemplate& t, const RecipeRecord& r) {
    std::string image = recordImage(t, r);
    size_t offset = 0;
    for (const RecipeField& f : t.fields) {
        const bool text = f.type == 0 || f.type == 3 || f.type == 5;
        // The search starts at this field. A NUL found only in a later field fails the bound check
        // and leaves this field unchanged.
        const size_t nul = image.find('\0', offset);
        if (text && nul < offset + f.length) std::fill(image.begin() + nul, image.begin() + offset + f.length, '\0');
        offset += f.length;
    }
    return image;
}

bool parseRecipe(const std::string& text, JournalRecipe* recipe, std::string* error) {
    *recipe = JournalRecipe();
    std::istringstream in(text);
    std::string line;
    for (uint32_t number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> words;
        // Blank and comment-only lines yield no words and are skipped. Parsing stops at the first
        // fault, and the error names the 1-based line.
        std::string fault = bWords(line, &words) ? "" : "a quoted text does not end";
        if (fault.empty() && !words.empty()) fault = sStatement(words, recipe);
        if (!fault.empty()) {
            *error = "line " + std::to_string(number) + ": " + fault;
            return false;
        }
    }
    return true;
}

template <class Store>
std::string buildJournal(Store& store, const JournalRecipe& recipe) {
    std::string fault = sBuildTemplates(store, recipe);
    if (fault.empty()) fault = sBuildBlocks(store, recipe);
    if (fault.empty()) fault = sBuildDocuments(store, recipe);
    return fault;
}

std::string writeJournalImage(const std::string& path, const JournalRecipe& recipe) {
    // Generation 2 selects the HII store, and any other generation the HIII store.
    return recipe.generation == 2 ? sWriteImage<CZavroBiosHII>(path, recipe)
                                  : sWriteImage<CZavroBiosHIII>(path, recipe);
}

std::string Verification::summary() const {
    // For example, "5 passed, 1 failed, 2 data blocks failed". The block part appears only when
    // nonzero.
    std::string s = std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
    if (blocksFailed != 0) s += ", " + std::to_string(blocksFailed) + " data blocks failed";
    return s;
}

template <class Store>
Verification verifyJournal(Store& store, const JournalRecipe& recipe) {
    Verification v;
    vCheckBlocks(store, recipe, &v);
    std::vector<uint32_t> starts(recipe.documents.size(), 0);
    std::vector<bool> walked(recipe.documents.size(), false);
    store.reset_to_first_record();
    for (size_t d = 0; d < recipe.documents.size(); ++d) {
        // Only a document that failed partway needs a skip to the next document start. After a
        // clean read the walk goes straight on.
        if (d > 0 && !walked[d - 1]) vSkipToDocument(store);
        std::string fault;
        const std::vector<RecipeRecord>& records = recipe.documents[d].records;
        for (size_t i = 0; i < records.size() && fault.empty(); ++i) {
            uint32_t start = 0;
            fault = sCheckNextRecord(store, recipe, records[i], &start);
            // The start is stored from the first record even when that record's check then fails.
            if (i == 0) starts[d] = start;
            if (!fault.empty())
                fault = "document " + std::to_string(d + 1) + ", record " + std::to_string(i + 1) + ": " + fault;
        }
        walked[d] = fault.empty();
        if (!fault.empty()) vProblem(&v, fault);
    }
    const bool searchable = bKeysNeverGoDown(recipe);
    for (size_t d = 0; d < recipe.documents.size(); ++d) {
        const bool lastOfKey = d + 1 == recipe.documents.size() ||
                               sKeyOf(recipe, recipe.documents[d + 1]) != sKeyOf(recipe, recipe.documents[d]);
        bool ok = walked[d];
        // A document that already failed the walk gets no search and no second problem text.
        if (ok && searchable && lastOfKey && !bFoundByKey(store, recipe, d, starts[d])) {
            ok = false;
            vProblem(&v, "document " + std::to_string(d + 1) + ": not found by its key");
        }
        ++(ok ? v.passed : v.failed);
    }
    return v;
}

Verification verifyJournalImage(const std::string& path, const JournalRecipe& recipe) {
    // The store is taken by value as a unique_ptr, so it is destroyed when the lambda returns.
    // Start-up results 0 and 2 go on to verification.
    auto verify = [&](auto store) {
        store->NAND_SetMFDFile(path.c_str(), flashstore::ImageMode::ReadOnly);
        const uint8_t started = store->ejmain_init();
        Verification v;
        if (started == 0 || started == 2)
            v = verifyJournal(*store, recipe);
        else
            v.problems.push_back("start-up: " + std::to_string(started));
        // A failed start-up counts every document as failed, so the tool exits with 1.
        if (started != 0 && started != 2) v.failed = static_cast<uint32_t>(recipe.documents.size());
        store->NAND_CloseMFDFile();
        return v;
    };
    return recipe.generation == 2 ? verify(std::make_unique<CZavroBiosHII>())
                                  : verify(std::make_unique<CZavroBiosHIII>());
}

// Explicit instantiations let these templates, defined only in this file, link for both store
// types.
template std::string buildJournal(CZavroBiosHII&, const JournalRecipe&);
template std::string buildJournal(CZavroBiosHIII&, const JournalRecipe&);
template Verification verifyJournal(CZavroBiosHII&, const JournalRecipe&);
template Verification verifyJournal(CZavroBiosHIII&, const JournalRecipe&);

}  // namespace journaltest
