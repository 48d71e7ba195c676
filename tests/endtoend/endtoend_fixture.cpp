// The end-to-end fixture: readings through the dump bridge, the compressed
// form of a flat image, the hex dump of an MFD image and its golden file.
#include "endtoend_fixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "board1_image.h"
#include "journal_dump.h"
#include "test_files.h"

namespace e2etest {

namespace {

// Size of the buffer handed to the bridge for each chunk. A reported length outside 0 to this
// value ends the reading with -1.
constexpr int CHUNK_ROOM = 4513;  // what the interface gives each chunk
// Upper bound on chunks per reading, so a bridge that always reports more cannot loop forever.
// Reaching it gives -2.
constexpr int MOST_CHUNKS = 200000;
constexpr char WORK_FOLDER[] = "work";

// The joined chunks: a later chunk that begins with 0xFF 0xFF loses them.
void vAppendChunk(Image* joined, const std::vector<char>& data, int length, bool later) {
    // Strips the two 0xFF bytes only from chunks after the first. A later chunk FF FF 41 42 adds
    // just 41 42, while the first chunk, or any chunk shorter than two bytes, is appended whole.
    const size_t skip = later && length >= 2 && static_cast<uint8_t>(data[0]) == 0xFF &&
                                static_cast<uint8_t>(data[1]) == 0xFF
                            ? 2
                            : 0;
    joined->insert(joined->end(), data.begin() + static_cast<long>(skip), data.begin() + length);
}

}  // namespace

// Runs one reading through the bridge and joins its chunks, copying the path and range bounds into
// NUL-terminated char vectors for its mutable C-string parameters. *failed gets 0, the bridge's
// failing result, or -1/-2 from the checks. The image joined so far is returned even on failure,
// and coos, when given, receives two COO values.
Image readDump(const std::string& dump, int generation, bool compressed, const Reading& reading, int* failed,
               unsigned int* coos) {
    // A failure because work already exists is ignored.
    mkdir(WORK_FOLDER, 0755);
    STBINFILEINFO info{};
    info.iKind = BIN_JOURNAL_DUMP;
    info.iGeneration = generation;
    info.iCompressed = compressed ? 1 : 0;
    std::vector<char> path(dump.begin(), dump.end()), first(reading.first.begin(), reading.first.end()),
        last(reading.last.begin(), reading.last.end());
    path.push_back(0);
    first.push_back(0);
    last.push_back(0);
    unsigned char folder[] = "work/";  // the expansion goes here
    CDumpInformation bridge{};
    Image joined;
    int result = bridge.iInitialize('T', path.data(), folder, &info, reading.kind, first.data(), last.data());
    if (result == 0) {
        std::vector<char> data(CHUNK_ROOM);
        bool more = false;
        int length = 0;
        char header[DUMP_HEADER_LINE] = {};
        result = bridge.GetFirstBlock(&info, &more, data.data(), &length, header);
        // calls counts the chunks already appended, so only the first chunk is appended with later
        // set to false.
        for (int calls = 0; result == 0; ++calls) {
            if (length < 0 || length > CHUNK_ROOM) {
                result = -1;
                break;
            }
            vAppendChunk(&joined, data, length, calls > 0);
            if (!more) break;
            if (calls >= MOST_CHUNKS) {
                result = -2;
                break;
            }
            result = bridge.iGetNextBlock(&info, &more, data.data(), &length);
        }
        if (coos != nullptr) bridge.vGetCOOs(&coos[0], &coos[1]);
        bridge.iFinalize(&info);
    }
    *failed = result;
    return joined;
}

// Reads the flat image one record at a time, pads a short last record with 0xFF, and drops records
// that are entirely 0xFF. Each kept record becomes a unit numbered by its position, doubled for
// the older generation: position 2 gives unit 2 for III and 4 otherwise. Returns false only when
// the flat file cannot be opened.
bool writeCompressed(const std::string& flatPath, int generation, const std::string& dumpPath) {
    const journal_dump::Generation g = generation == 3 ? journal_dump::Generation::III : journal_dump::Generation::II;
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(flatPath.c_str(), "rb"), &std::fclose);
    if (!in) return false;
    const size_t step = journal_dump::recordBytes(g);
    std::vector<uint8_t> bytes(step);
    std::vector<journal_dump::Unit> units;
    for (uint32_t at = 0;; ++at) {
        const size_t n = std::fread(bytes.data(), 1, step, in.get());
        if (n == 0) break;
        std::fill(bytes.begin() + static_cast<long>(n), bytes.end(), 0xFF);
        for (uint8_t b : bytes) {
            if (b == 0xFF) continue;
            units.push_back({g == journal_dump::Generation::III ? at : 2 * at, bytes});
            break;
        }
        // A short read means end of file, so the loop stops after keeping that padded record.
        if (n < step) break;
    }
    const std::vector<uint8_t> dump = journal_dump::compressed(g, units);
    zavrotest::writeFile(dumpPath, std::string(dump.begin(), dump.end()));
    return true;
}

namespace {

constexpr uint32_t CARD_SECTORS = 3000, CARD_AREA_START = 2990;

// The bytes of a record's leading shared fields (types 0 to 4) in an item
// record of its template.
size_t uSharedBytes(const journaltest::RecipeTemplate& t) {
    // Sums field lengths from the start of a kind-1 template up to the first field whose type is
    // above 4; other kinds give 0. Fields of types 0 (2 bytes), 3 (4 bytes) and then 7 give 6.
    size_t bytes = 0;
    for (const journaltest::RecipeField& f : t.fields) {
        if (t.kind != 1 || f.type > 4) break;
        bytes += f.length;
    }
    return bytes;
}

}  // namespace

// Formats the image, then adds templates, data blocks and one receipt per document, in that order.
// Records refer to templates by the ordinals kept per kind and number. For kind-1 records the
// shared leading bytes go through storeShared, and the returned head is used; other kinds get head
// {0}. A missing template returns false before anything is saved.
bool writeCardImage(const std::string& path, const journaltest::JournalRecipe& recipe) {
    cfimage::ImageBuilder image(CARD_SECTORS);
    image.setFormat();
    image.setConfiguration(CARD_SECTORS, CARD_AREA_START);
    image.startTransactionArea(CARD_AREA_START);
    cfimage::JournalBuilder journal(image);
    std::map<std::pair<uint8_t, uint16_t>, uint16_t> ordinals;
    for (const journaltest::RecipeTemplate& t : recipe.templates) {
        std::vector<cfimage::Field> fields;
        for (const journaltest::RecipeField& f : t.fields) fields.push_back({f.type, f.flags, f.length});
        ordinals[{t.kind, t.number}] = journal.addTemplate(t.kind, t.number, fields);
    }
    for (const std::string& block : recipe.blocks) journal.addDataBlock(std::vector<uint8_t>(block.begin(), block.end()));
    for (const journaltest::RecipeDocument& document : recipe.documents) {
        std::vector<std::vector<uint8_t>> receipt;
        for (const journaltest::RecipeRecord& r : document.records) {
            const journaltest::RecipeTemplate* t = recipe.find(r.kind, r.number);
            if (t == nullptr) return false;
            const std::string bytes = journaltest::recordImage(*t, r);
            const size_t shared = uSharedBytes(*t);
            const std::vector<uint8_t> part(bytes.begin() + static_cast<long>(shared), bytes.end());
            const std::vector<uint8_t> head =
                r.kind == 1 ? journal.storeShared(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(shared)))
                            : std::vector<uint8_t>{0};
            receipt.push_back(cfimage::JournalBuilder::record(r.kind, ordinals[{r.kind, r.number}], head, part));
        }
        journal.addReceipt(receipt);
    }
    // Linking to content happens only after every receipt has been added.
    image.linkToContent();
    return image.save(path);
}

// Formats 16 bytes per line: an 8-digit hex offset, each byte as " %02x", three blanks per missing
// byte so the text column lines up, then printable ASCII between bars with '.' for other bytes. A
// 20-byte image gives lines at 00000000 and 00000010, the second padded with 12 blanks.
std::string hexDump(const Image& image) {
    std::string out;
    char line[96];
    for (size_t at = 0; at < image.size(); at += 16) {
        int n = std::snprintf(line, sizeof line, "%08zx ", at);
        std::string text;
        for (size_t i = at; i < at + 16; ++i) {
            if (i < image.size()) {
                n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %02x", image[i]);
                text += image[i] >= 0x20 && image[i] <= 0x7E ? static_cast<char>(image[i]) : '.';
            } else {
                n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "   ");
            }
        }
        out += std::string(line) + "  |" + text + "|\n";
    }
    return out;
}

// In write mode the text replaces the golden file and nothing is compared. Otherwise a missing
// file stops the test and any difference fails it.
void expectGolden(const std::string& name, const std::string& text) {
    const std::string path = std::string(ZAVRO_TEST_SOURCE_DIR) + "/golden/" + name;
    if (zavrotest::bWriteGoldenInstead()) {
        zavrotest::writeFile(path, text);
        return;
    }
    ASSERT_TRUE(zavrotest::fileExists(path)) << "golden file " << name << " missing";
    EXPECT_TRUE(zavrotest::readFile(path) == text) << name << " differs from its golden file";
}

// Counts non-overlapping matches, because each search resumes after the previous match: "aaaa"
// holds "aa" twice.
size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

}  // namespace e2etest
