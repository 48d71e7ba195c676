// Record templates of the first-generation journal: their validation and
// comparison, the record prefix that names a template by type and ordinal,
// and registration, selection and lookup by layout over the template cache
// and the template files.
#include <cstring>

#include "board1/bios_H1.h"

using namespace board1;

namespace {

uint8_t field_count(const uint8_t* tmpl) { return tmpl[TEMPLATE_COUNT]; }

// No bound is checked here; every caller keeps the field index below the template's count.
const uint8_t* descriptor(const uint8_t* tmpl, uint16_t field) {
    return tmpl + TEMPLATE_FIELDS + DESCRIPTOR_SIZE * field;
}

// The id is the first two bytes, low byte first: bytes 0x34 then 0x12 give 0x1234.
uint16_t template_id(const uint8_t* tmpl) { return static_cast<uint16_t>(tmpl[0] | (tmpl[1] << 8)); }

uint16_t template_length(const uint8_t* tmpl) {
    return static_cast<uint16_t>(TEMPLATE_FIELDS + DESCRIPTOR_SIZE * field_count(tmpl));
}

// The same field count (one a template can have) and the same descriptors.
bool same_fields(const uint8_t* a, const uint8_t* b) {
    // Checking the count against FIELDS_MAX keeps the memcmp within the descriptors a template can
    // hold; the id bytes are not compared.
    return field_count(a) == field_count(b) && field_count(a) <= FIELDS_MAX &&
           std::memcmp(a + TEMPLATE_FIELDS, b + TEMPLATE_FIELDS, DESCRIPTOR_SIZE * field_count(a)) == 0;
}

// The most a record and its shared part can take with the template's widths.
bool template_fits_buffers(const uint8_t* tmpl, uint8_t type) {
    // The record holds 2 prefix bytes, the most put_prefix writes, plus the shared-part reference
    // for an item or the repeat map otherwise.
    uint32_t record = 2 + (type == ttype::ITEM ? SHARED_REFERENCE : REPEAT_MAP);
    uint32_t shared = 0;
    for (uint16_t f = 0; f < field_count(tmpl); ++f) {
        const uint8_t fieldType = descriptor(tmpl, f)[0];
        const uint8_t width = descriptor(tmpl, f)[DESCRIPTOR_WIDTH];
        // Types up to FIELD_TYPE_SHARED_MAX count toward the shared part, those up to
        // FIELD_TYPE_STORED_MAX toward the record, and higher types take no room.
        if (fieldType <= FIELD_TYPE_SHARED_MAX)
            shared += width;
        else if (fieldType <= FIELD_TYPE_STORED_MAX)
            record += width;
    }
    return record <= WRITER_RECORD_MAX && shared <= SHARED_PART_MAX;
}

}  // namespace

// ---- Validation and comparison ----

uint8_t board1::template_checking(const uint8_t* tmpl, uint8_t type) {
    // Answers 0 for a usable template and 1 otherwise: the count must lie in 1..FIELDS_MAX, every
    // width be nonzero, and the record and shared part fit their buffers.
    const uint8_t count = field_count(tmpl);
    if (count == 0 || count > FIELDS_MAX) return 1;
    uint8_t firstGroup = 0;    // field types 0..2
    uint8_t secondGroup = 0;   // field types 3 and 4
    for (uint16_t f = 0; f < count; ++f) {
        const uint8_t fieldType = descriptor(tmpl, f)[0];
        if (descriptor(tmpl, f)[DESCRIPTOR_WIDTH] == 0) return 1;
        // Shared fields are allowed only in item templates.
        if (type != ttype::ITEM && fieldType <= FIELD_TYPE_SHARED_MAX) return 1;
        if (fieldType <= 2) ++firstGroup;
        else if (fieldType <= FIELD_TYPE_SHARED_MAX) ++secondGroup;
    }
    // An item needs one or two shared fields, at most one from each group: types 0 and 3 pass,
    // types 0 and 1 fail, and so does an item with no shared field.
    if (type == ttype::ITEM && (firstGroup + secondGroup == 0 || firstGroup > 1 || secondGroup > 1)) return 1;
    return template_fits_buffers(tmpl, type) ? 0 : 1;
}

uint8_t board1::check_registered_num(uint8_t type, uint16_t ordinal) {
    // Answers 1 when the ordinal lies below the type's limit, 574 for types up to CLOSING and 271
    // for later ones; e.g. 300 gives 1 for the former and 0 for the latter.
    return ordinal < (type <= ttype::CLOSING ? 574 : 271) ? 1 : 0;
}

uint8_t board1::compare_template(const uint8_t* a, const uint8_t* b) {
    // Answers 1 when the ids differ, 2 for the same id with other fields, 0 when the two templates
    // are equal.
    if (a[0] != b[0] || a[1] != b[1]) return 1;
    return same_fields(a, b) ? 0 : 2;
}

uint8_t CZavroBiosHI::compare_template_without_ID(const uint8_t* a, const uint8_t* b) const {
    return same_fields(a, b) ? 0 : 1;
}

// Answers 1 when the bytes are equal, the reverse sense of memcmp.
uint8_t CZavroBiosHI::StrComp(const uint8_t* a, const uint8_t* b, uint16_t length) {
    return std::memcmp(a, b, length) == 0 ? 1 : 0;
}

uint16_t CZavroBiosHI::get_struct_len(const uint8_t* tmpl) {
    uint16_t sum = 0;
    for (uint16_t f = 0; f < field_count(tmpl); ++f) sum = static_cast<uint16_t>(sum + descriptor(tmpl, f)[DESCRIPTOR_WIDTH]);
    return sum;
}

uint16_t CZavroBiosHI::get_curr_struct_len(const uint8_t* tmpl) const { return get_struct_len(tmpl); }

// The board keeps no copy of the last record written to compare with.
uint8_t CZavroBiosHI::compare_previous(const uint8_t*, uint16_t, uint8_t, uint16_t) {
    stWalk.uchDirection = direction::NOT_PLACED;
    return 1;
}

// ---- Record prefix ----

void CZavroBiosHI::get_template_num_type(uint16_t& ordinal, uint8_t& type, const uint8_t* prefix) {
    const uint8_t lead = prefix[0];
    for (uint8_t t = 0; t < TEMPLATE_TYPES; ++t) {
        const tTemplateType& row = TEMPLATE_TYPE_TABLE[t];
        type = t;
        // A lead in the type's one-byte range gives ordinal lead minus the first lead plus 1, so
        // the third lead of the range is ordinal 3; a two-byte lead instead adds the second byte
        // to that form's base. A lead no row claims ends as NONE with ordinal 0.
        if (lead >= row.uchFirstLead && lead < row.uchFirstLead + row.uchOneByteOrdinals) {
            ordinal = static_cast<uint16_t>(lead - row.uchFirstLead + 1);
            return;
        }
        for (uint8_t form = 0; form < row.uchTwoByteForms; ++form) {
            if (lead == row.aTwoByteLead[form]) {
                ordinal = static_cast<uint16_t>(prefix[1] + row.aTwoByteBase[form]);
                return;
            }
        }
    }
    type = ttype::NONE;
    ordinal = 0;
}

// Only a lead listed among some type's two-byte forms takes 2 bytes; any other lead, including one
// no type claims, counts as 1.
uint8_t CZavroBiosHI::prefix_length(uint8_t lead) {
    for (const tTemplateType& row : TEMPLATE_TYPE_TABLE)
        for (uint8_t form = 0; form < row.uchTwoByteForms; ++form)
            if (lead == row.aTwoByteLead[form]) return 2;
    return 1;
}

uint8_t CZavroBiosHI::put_prefix(uint8_t type, uint16_t ordinal, uint8_t* out) {
    const tTemplateType& row = TEMPLATE_TYPE_TABLE[type];
    if (ordinal == 0 || ordinal > row.uiCapacity) return 0;
    if (ordinal <= row.uchOneByteOrdinals) {
        out[0] = static_cast<uint8_t>(row.uchFirstLead + ordinal - 1);
        return 1;
    }
    // The second form is used from its base on and the first form below it; the second byte holds
    // the ordinal minus the chosen base, e.g. base B and ordinal B + 5 give a second byte of 5.
    const uint8_t form = row.uchTwoByteForms == 2 && ordinal >= row.aTwoByteBase[1] ? 1 : 0;
    out[0] = row.aTwoByteLead[form];
    out[1] = static_cast<uint8_t>(ordinal - row.aTwoByteBase[form]);
    return 2;
}

uint8_t CZavroBiosHI::type_of_kind(uint8_t sectorKind) {
    for (uint8_t t = 0; t < TEMPLATE_TYPES; ++t)
        if (TEMPLATE_TYPE_TABLE[t].uchSectorKind == sectorKind) return t;
    return ttype::NONE;
}

// ---- Registration ----

// How a stored template answers a registration: 0 equal (its id out), 4 the
// same id with other fields, 1 none of these.
uint8_t CZavroBiosHI::registration_match(const uint8_t* tmpl, const uint8_t* stored, bool byLayout, uint16_t* id) const {
    if (byLayout) {
        if (compare_template_without_ID(tmpl, stored) != 0) return 1;
        if (id != nullptr) *id = template_id(stored);
        return 0;
    }
    const uint8_t compared = compare_template(tmpl, stored);
    // compare_template's 2 (same id, other fields) becomes 4; its 1 (other id) stays 1, telling
    // the caller to go on to the next stored template.
    return compared == 0 ? 0 : compared == 2 ? 4 : 1;
}

uint8_t CZavroBiosHI::register_template(const uint8_t* tmpl, uint8_t type, bool byLayout, uint16_t* id) {
    // Answers a check_EJ status, 2 when the journal is full, 4 for a type or template that is not
    // valid or an id already stored with other fields, 0 when an equal template is stored (its id
    // out when matched by layout), 3 when the file is full, 1 after registering, or a link error
    // with LINK_ERROR_RESULT set.
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    if (uchJournalFull != 0) return 2;
    if (type >= TEMPLATE_TYPES || template_checking(tmpl, type) != 0) return 4;
    stWalk.uchDirection = direction::NOT_PLACED;
    if (type < CACHED_TYPES) {
        const tTemplateCache& cache = aCache[type];
        for (uint8_t slot = 0; slot < CACHE_SLOTS; ++slot) {
            if (cache.aOrdinal[slot] == 0) continue;
            const uint8_t match = registration_match(tmpl, cache.aSlot[slot], byLayout, id);
            if (match != 1) return match;
        }
    }
    const tTemplateType& row = TEMPLATE_TYPE_TABLE[type];
    uint16_t length = 0;
    uint16_t stored = 0;
    // Every stored template is compared, the last one of a full file too.
    for (uint16_t n = get_first_template(row.uchSectorKind, aScratch, length); n != 0;
         n = get_next_template(aScratch, length)) {
        const uint8_t match = registration_match(tmpl, aScratch, byLayout, id);
        if (match != 1) return match;
        stored = n;
        // Stopping at the capacity leaves stored equal to it, so a full file answers 3 below
        // instead of taking one more template.
        if (n >= row.uiCapacity) break;
    }
    if (link_errors() != 0) return static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors());
    if (stored >= row.uiCapacity) return 3;
    const uint8_t sent = sending_data_to_EJ(tmpl, template_length(tmpl), row.uchSectorKind, writemode::NONE);
    if (sent == 0) {
        // Only the count grows; the new template enters a cache slot when it is first selected or
        // fetched.
        ++aRegistered[type];
        return 1;
    }
    return sent == 2 ? 2 : static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors());
}

uint8_t CZavroBiosHI::sub_register_template(const uint8_t* tmpl, uint8_t type) {
    return register_template(tmpl, type, false, nullptr);
}

uint8_t CZavroBiosHI::sub_register_template_alt(const uint8_t* tmpl, uint8_t type, uint16_t& id) {
    return register_template(tmpl, type, true, &id);
}

// ---- Selection and lookup ----

void CZavroBiosHI::make_current(uint8_t type, uint16_t ordinal, uint8_t* bytes) {
    stCurrent.uchKind = TEMPLATE_TYPE_TABLE[type].uchSectorKind;
    stCurrent.uiOrdinal = ordinal;
    stCurrent.pchBytes = bytes;
}

// The fetched template (in the scratch buffer) takes the cache slot at the
// type's rotating number, or for types 4 and 5 the template buffer of its own.
uint8_t* CZavroBiosHI::keep_fetched_template(uint8_t type, uint16_t ordinal) {
    // Types from CACHED_TYPES on share one buffer, so fetching one replaces the template held
    // before, whatever its type.
    if (type >= CACHED_TYPES) {
        std::memcpy(aTypeTemplate, aScratch, TEMPLATE_SIZE);
        uchTypeTemplateType = type;
        uiTypeTemplateOrdinal = ordinal;
        return aTypeTemplate;
    }
    tTemplateCache& cache = aCache[type];
    // Slots are reused in turn: with uchRotating 7 the template goes to slot 7 and the next one to
    // slot 0, whatever ordinals those slots held.
    const uint8_t slot = cache.uchRotating;
    std::memcpy(cache.aSlot[slot], aScratch, TEMPLATE_SIZE);
    cache.aOrdinal[slot] = ordinal;
    cache.uchRotating = static_cast<uint8_t>((slot + 1) % CACHE_SLOTS);
    return cache.aSlot[slot];
}

uint8_t CZavroBiosHI::select_template(uint16_t id, uint8_t type, uint8_t* copy) {
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    if (type >= TEMPLATE_TYPES) return 1;
    uint8_t* found = nullptr;
    uint16_t ordinal = 0;
    if (type < CACHED_TYPES) {
        tTemplateCache& cache = aCache[type];
        for (uint8_t slot = 0; found == nullptr && slot < CACHE_SLOTS; ++slot) {
            if (cache.aOrdinal[slot] != 0 && template_id(cache.aSlot[slot]) == id) {
                found = cache.aSlot[slot];
                ordinal = cache.aOrdinal[slot];
            }
        }
    }
    const tTemplateType& row = TEMPLATE_TYPE_TABLE[type];
    uint16_t length = 0;
    // A cache hit starts n at 0, so the file is not read; the scan also ends once the ordinal
    // passes the type's capacity.
    for (uint16_t n = found != nullptr ? 0 : get_first_template(row.uchSectorKind, aScratch, length);
         n != 0 && n <= row.uiCapacity; n = get_next_template(aScratch, length)) {
        if (template_id(aScratch) != id) continue;
        // The template occupies length bytes; the rest of TEMPLATE_SIZE is zeroed before it is
        // kept.
        std::memset(aScratch + length, 0, TEMPLATE_SIZE - length);
        found = keep_fetched_template(type, n);
        ordinal = n;
        break;
    }
    if (found == nullptr) {
        if (link_errors() != 0) return static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors());
        // A failed selection resets the current template instead of keeping the one selected
        // before.
        stCurrent = tCurrentTemplate{};
        return 1;
    }
    make_current(type, ordinal, found);
    if (copy != nullptr) std::memcpy(copy, found, TEMPLATE_SIZE);
    return 0;
}

uint8_t CZavroBiosHI::sub_select_template(uint16_t id, uint8_t type) { return select_template(id, type, nullptr); }

uint8_t CZavroBiosHI::sub_get_registered_template(uint8_t* buffer, uint8_t type, uint16_t id) {
    return select_template(id, type, buffer);
}

uint8_t CZavroBiosHI::sub_get_record_type(const uint8_t* tmpl, uint8_t type, uint16_t& id) {
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    if (type >= TEMPLATE_TYPES) return 1;
    if (type < CACHED_TYPES) {
        const tTemplateCache& cache = aCache[type];
        for (uint8_t slot = 0; slot < CACHE_SLOTS; ++slot)
            if (cache.aOrdinal[slot] != 0 && registration_match(tmpl, cache.aSlot[slot], true, &id) == 0) return 0;
    }
    const tTemplateType& row = TEMPLATE_TYPE_TABLE[type];
    uint16_t length = 0;
    for (uint16_t n = get_first_template(row.uchSectorKind, aScratch, length); n != 0 && n < row.uiCapacity;
         n = get_next_template(aScratch, length))
        if (registration_match(tmpl, aScratch, true, &id) == 0) return 0;
    return link_errors() != 0 ? static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors()) : 1;
}

uint8_t CZavroBiosHI::sub_num_registered_templates(uint8_t type, uint16_t& count) {
    // Counts come from the load and from each registration; an unknown type reads 0, and the
    // answer is always 0.
    count = type < TEMPLATE_TYPES ? aRegistered[type] : 0;
    return 0;
}

// The template of a record's prefix, from the cache or fetched from its
// template file; nullptr when the file does not hold it.
uint8_t* CZavroBiosHI::fetch_record_template(uint8_t type, uint16_t ordinal) {
    // Cached types are looked up by ordinal in their slots; the others match only the single
    // buffer, and only when its type and ordinal both agree.
    if (type < CACHED_TYPES) {
        tTemplateCache& cache = aCache[type];
        for (uint8_t slot = 0; slot < CACHE_SLOTS; ++slot)
            if (cache.aOrdinal[slot] == ordinal) return cache.aSlot[slot];
    } else if (uchTypeTemplateType == type && uiTypeTemplateOrdinal == ordinal) {
        return aTypeTemplate;
    }
    // Zeroing first keeps bytes of an earlier template out of the copy kept below.
    std::memset(aScratch, 0, TEMPLATE_SIZE);
    if (get_template(TEMPLATE_TYPE_TABLE[type].uchSectorKind, ordinal, aScratch) == 0) return nullptr;
    return keep_fetched_template(type, ordinal);
}
