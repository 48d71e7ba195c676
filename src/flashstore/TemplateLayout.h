// Record templates as stream 0 stores them and the journal side reads them:
// a u16 template number, a field count, then three bytes per field (type,
// flags, length); the template kinds with their sub-files; and what each
// field type keeps where (shared structure or record, whole or up to its
// first 0 byte).
#pragma once

#include <cstdint>
#include <cstring>

namespace flashstore {

constexpr uint8_t TEMPLATE_MAX_FIELDS = 83;
constexpr uint16_t TEMPLATE_MAX_BYTES = 252;    // 3 + 3 x 83
constexpr uint16_t TEMPLATE_HEAD = 3;           // number and field count
constexpr uint8_t TEMPLATE_KINDS = 6;           // kinds 0 to 5
constexpr uint8_t NO_KIND = 255;
constexpr uint32_t NO_SUBFILE = 255;
constexpr uint16_t SHARED_BYTES = 254;          // a shared structure holds at most this many bytes
constexpr uint16_t VARIABLE_TOTAL_LIMIT = 510;  // record bytes of a template, all kinds
constexpr uint16_t KIND1_TOTAL_LIMIT = 507;     // kind 1 (its record also names a shared structure)
constexpr uint8_t KIND_DOCUMENT = 0;            // document-start records
constexpr uint8_t KIND_SHARED = 1;              // records with a shared structure
constexpr uint32_t NO_SHARED_ADDRESS = 0xFFFFFFFF;
constexpr uint32_t SHARED_ADDRESS_LIMIT = 0xFFFFFF;  // a record names its shared structure in 24 bits
constexpr uint16_t SUBFILE_CAPACITY = 255;      // templates one sub-file holds at most

struct TemplateField {
    uint8_t type;
    uint8_t flags;
    uint8_t length;
};

inline uint16_t wTemplateNumberOf(const uint8_t* t) { return static_cast<uint16_t>(t[0] | t[1] << 8); }
inline uint8_t uchFieldCount(const uint8_t* t) { return t[2]; }
inline uint16_t wTemplateBytes(const uint8_t* t) { return static_cast<uint16_t>(TEMPLATE_HEAD + 3u * t[2]); }
inline TemplateField field(const uint8_t* t, uint8_t i) {
    const uint8_t* d = t + TEMPLATE_HEAD + 3u * i;
    return TemplateField{d[0], d[1], d[2]};
}

// Types 0 to 4 live in the shared structure (kind 1 only), 5 to 7 in the record.
inline bool bSharedType(uint8_t type) { return type <= 4; }
// Types 0, 3 and 5 are texts: stored up to and including their first 0 byte.
inline bool bTextType(uint8_t type) { return type == 0 || type == 3 || type == 5; }

// The bytes of a text field that are stored: up to and including its first
// 0 byte, or all of them when it holds none.
inline uint16_t wTextBytes(const uint8_t* bytes, uint16_t length) {
    const void* nul = std::memchr(bytes, 0, length);
    return nul == nullptr ? length : static_cast<uint16_t>(static_cast<const uint8_t*>(nul) - bytes + 1);
}

// The full record of a template: its fields at their lengths one after the other.
inline uint16_t wRecordBytes(const uint8_t* t) {
    uint16_t total = 0;
    for (uint8_t i = 0; i < uchFieldCount(t); ++i) total = static_cast<uint16_t>(total + field(t, i).length);
    return total;
}

// The kind of a template sub-file (255 for numbers that are none).
inline uint8_t uchKindOfFile(uint32_t file) {
    switch (file) {
        case 8: case 9: return 0;
        case 10: case 11: return 1;
        case 4: case 6: return 2;
        case 12: return 3;
        case 13: return 4;
        case 14: return 5;
        default: return NO_KIND;
    }
}

// The sub-files of a kind: the pair of kinds 0 to 2 (first, second), the
// single sub-file of kinds 3 to 5 (second NO_SUBFILE).
struct KindFiles {
    uint32_t first;
    uint32_t second;
};
inline KindFiles kindFiles(uint8_t kind) {
    static const KindFiles files[TEMPLATE_KINDS] = {{8, 9}, {10, 11}, {4, 6}, {12, NO_SUBFILE}, {13, NO_SUBFILE},
                                                    {14, NO_SUBFILE}};
    return kind < TEMPLATE_KINDS ? files[kind] : KindFiles{NO_SUBFILE, NO_SUBFILE};
}

}  // namespace flashstore
