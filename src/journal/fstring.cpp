// The journal's bounded texts with per-character attributes.
#include "journal/fstring.h"

#include <algorithm>
#include <cstring>

#include "crypto/ll_bin.h"

namespace ejfw {

namespace {

constexpr uint8_t SPACE = ' ';
// Equals the mask bit of attribute FNT_DOUBLE_WIDTH (4) in the font mask table, so a character
// with this bit set counts as two columns of printed width.
constexpr uint8_t DOUBLE_WIDTH_BIT = 0x10;
// Attribute bytes that the older generation's duplicate copies from a barcode text.
constexpr uint16_t OLD_BARCODE_ATTRIBUTES = 6;
// Lowercase digits; the uppercase forms are made by passing each digit through
// STR_CharToUppercase.
constexpr char HEXA_DIGITS[] = "0123456789abcdef";

// Copying, concatenating and inserting leave the target untouched when either side is a barcode
// text.
bool bEitherBarcode(const tStr* s, const tStr* t) { return s->barcode || t->barcode; }

// Comparison and search refuse a barcode text paired with a plain one; two barcode texts, or two
// plain ones, are compared normally.
bool bExactlyOneBarcode(const tStr* s, const tStr* t) { return (s->barcode != 0) != (t->barcode != 0); }

// Appends one character with the default attribute when there is room.
void vAppendChar(tStr* s, uint8_t c) {
    // Characters past the capacity are dropped without notice, so callers that append in a loop
    // need no bound of their own.
    if (s->length >= s->capacity) return;
    s->chars[s->length] = c;
    // A zero attribute byte is the same value FNT_MaskDefault returns, so appended characters
    // carry no attribute.
    s->attributes[s->length] = 0;
    ++s->length;
}

// Removes n characters (and their attribute bytes) at 0-based index i.
void vRemoveAt(tStr* s, uint16_t i, uint16_t n) {
    // Callers must keep i + n within the length; every caller clamps n first. The two moves shift
    // characters and attribute bytes by the same amount, which keeps each attribute byte beside
    // its character.
    const uint16_t tail = static_cast<uint16_t>(s->length - i - n);
    std::memmove(s->chars + i, s->chars + i + n, tail);
    std::memmove(s->attributes + i, s->attributes + i + n, tail);
    s->length = static_cast<uint16_t>(s->length - n);
}

// The 1-based position of t in s at or after position from; 0 when none.
uint16_t wFindFrom(const tStr* s, const tStr* t, uint16_t from) {
    // An empty pattern, an empty text or a start of 0 all give "not found" rather than a match at
    // position 1.
    if (bExactlyOneBarcode(s, t) || s->length == 0 || t->length == 0 || from == 0) return 0;
    // The bound keeps the whole pattern inside the text: for s "ABCAB", t "AB" and from 2,
    // positions 2, 3 and 4 are tried and 4 is returned.
    for (uint16_t p = from; p + t->length - 1 <= s->length; ++p)
        if (std::memcmp(s->chars + p - 1, t->chars, t->length) == 0) return p;
    return 0;
}

template <class Class>
bool bEveryChar(const tStr* s, Class isInClass) {
    // An empty text passes every class test, because the loop never runs.
    for (uint16_t i = 0; i < s->length; ++i)
        if (!isInClass(s->chars[i])) return false;
    return true;
}

template <class Mapping>
tStr* pMapChars(tStr* s, Mapping map) {
    // Barcode characters are never case-mapped.
    if (s->barcode) return s;
    for (uint16_t i = 0; i < s->length; ++i) s->chars[i] = map(s->chars[i]);
    return s;
}

// OR of the attribute bytes of positions first..last (1-based, within the length).
uint8_t uchAttributesOr(const tStr* s, uint16_t first, uint16_t last) {
    uint8_t mask = 0;
    // A range with first greater than last gives 0, which is the result for an empty text.
    for (uint16_t p = first; p <= last; ++p) mask = static_cast<uint8_t>(mask | s->attributes[p - 1]);
    return mask;
}

tStr* pSetAttributesRange(tStr* s, uint16_t first, uint16_t last, uint8_t a) {
    for (uint16_t p = first; p <= last; ++p) s->attributes[p - 1] = a;
    // Setting the double-width bit can push a text meant for printing past its capacity, so the
    // text is cut back afterwards.
    _string_correct_length(s);
    return s;
}

// Aligns s right (centre: half the room in front) in a field of w characters.
tStr* pAlignRightOrCenter(tStr* s, uint16_t w, bool centre) {
    if (s->barcode) return s;
    // A width of 0 or one above the capacity means the full capacity.
    w = (w == 0 || w > s->capacity) ? s->capacity : w;
    STR_Trim(s);
    const uint16_t printed = _string_proper_length(s);
    // When the trimmed text is already wider than the field, the field grows to the whole capacity
    // rather than cutting the text.
    if (w < printed) w = s->capacity;
    const uint16_t room = static_cast<uint16_t>(w > printed ? w - printed : 0);
    tStr copy;
    // The trimmed text is saved before the reset, because the reset empties s and sets its font to
    // 1. Example: capacity 20, w 10, "ABC" gives room 7; right alignment yields 7 spaces then
    // "ABC", centring yields 3 spaces, "ABC", and then 4 trailing spaces.
    _string_duplicate(&copy, s, EJGeneration::III);
    STR_Reset(s);
    STR_Extend(s, centre ? room / 2 : room);
    STR_Concatenate(s, &copy);
    if (centre) STR_Extend(s, w);
    return s;
}

// A packed text field: header, n characters, n attribute bytes.
void vPackText(uint8_t* dst, uint16_t dstLen, const tStr* w, const uint8_t* attributes, bool withFont, uint16_t n) {
    // Zeroing first means unused character and attribute slots, and the font bytes when the font
    // is left out, are packed as zeros.
    std::memset(dst, 0, dstLen);
    dst[0] = w->for_printing;
    dst[1] = w->barcode;
    // Capacity, length and font are stored little-endian, which is the order STR_Decompress reads
    // them back in.
    dst[2] = static_cast<uint8_t>(w->capacity);
    dst[3] = static_cast<uint8_t>(w->capacity >> 8);
    dst[4] = static_cast<uint8_t>(w->length);
    dst[5] = static_cast<uint8_t>(w->length >> 8);
    const uint32_t font = withFont ? static_cast<uint32_t>(w->font) : 0;
    for (int i = 0; i < 4; ++i) dst[6 + i] = static_cast<uint8_t>(font >> (8 * i));
    // Only the first n characters fit. Attribute bytes start at header + n, not right after the
    // characters, so each part has a fixed offset.
    const uint16_t taken = std::min(w->length, n);
    std::memcpy(dst + STR_PACKED_HEADER, w->chars, taken);
    if (attributes != nullptr) std::memcpy(dst + STR_PACKED_HEADER + n, attributes, taken);
}

bool bPackedFits(uint16_t bufferLen, uint16_t n) {
    // The buffer must hold the header plus n characters and n attribute bytes; n must lie between
    // 1 and STR_MAX_CAPACITY.
    return n >= 1 && n <= STR_MAX_CAPACITY && bufferLen >= 2 * n + STR_PACKED_HEADER;
}

// Packs a plain text: its first n characters and their attribute bytes.
void vPackPlain(uint8_t* dst, uint16_t dstLen, const tStr* s, uint16_t n) {
    tStr w;
    // The header fields come from w, a fresh text of capacity n, rather than from s. STR_Copy
    // copies characters only, so the attribute bytes are passed from s separately.
    STR_Init(&w, n);
    STR_Copy(&w, s);
    vPackText(dst, dstLen, &w, s->attributes, true, n);
}

}  // namespace

// ----- character classes

bool STR_CharIsUppercase(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool STR_CharIsLowercase(uint8_t c) { return c >= 'a' && c <= 'z'; }
bool STR_CharIsAlphabetic(uint8_t c) { return STR_CharIsUppercase(c) || STR_CharIsLowercase(c); }
bool STR_CharIsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool STR_CharIsAlphanumeric(uint8_t c) { return STR_CharIsAlphabetic(c) || STR_CharIsDigit(c); }
bool STR_CharIsAscii(uint8_t c) { return c < 128; }
// Control bytes are 0 to 31 and DEL.
bool STR_CharIsControl(uint8_t c) { return c < 32 || c == 127; }
bool STR_CharIsGraph(uint8_t c) { return c > 32 && c < 127; }
bool STR_CharIsPunctuation(uint8_t c) { return STR_CharIsGraph(c) && !STR_CharIsAlphanumeric(c); }
// Counts blank, tab, newline, vertical tab, form feed and carriage return (9 to 13) as spaces.
bool STR_CharIsSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool STR_CharIsHexaDigit(uint8_t c) {
    return STR_CharIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Accepts every byte from 32 up, including DEL and bytes above 127.
bool STR_CharIsPrintable(uint8_t c) { return c >= 32; }
// Unlike STR_CharIsPrintable, this excludes only the space bytes, DEL and 255, so control bytes
// outside 9 to 13 still pass.
bool STR_CharIsPrint(uint8_t c) { return !STR_CharIsSpace(c) && c != 127 && c != 255; }

uint8_t STR_CharToUppercase(uint8_t c) { return STR_CharIsLowercase(c) ? static_cast<uint8_t>(c - 'a' + 'A') : c; }
uint8_t STR_CharToLowercase(uint8_t c) { return STR_CharIsUppercase(c) ? static_cast<uint8_t>(c - 'A' + 'a') : c; }

uint16_t STR_CharToValue(char c) {
    const uint8_t u = static_cast<uint8_t>(c);
    // Any character that is not a decimal digit is worth 0.
    return STR_CharIsDigit(u) ? static_cast<uint16_t>(u - '0') : 0;
}

char* itoa(int32_t v, char* dst, int32_t base) {
    static const char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    dst[0] = '\0';
    // A base outside 2 to 36 gives an empty string.
    if (base < 2 || base > 36) return dst;
    // A sign is written only in base 10; in other bases a negative value prints its 32-bit
    // two's-complement form, so -255 in base 16 gives "ffffff01".
    const bool negative = base == 10 && v < 0;
    // Negating in unsigned arithmetic also handles the most negative value, whose magnitude does
    // not fit in int32_t.
    uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    // 32 binary digits is the longest output; digits are produced least significant first and then
    // written out in reverse.
    char reversed[33];
    int n = 0;
    do {
        reversed[n++] = DIGITS[magnitude % static_cast<uint32_t>(base)];
        magnitude /= static_cast<uint32_t>(base);
    } while (magnitude != 0);
    int at = 0;
    if (negative) dst[at++] = '-';
    while (n > 0) dst[at++] = reversed[--n];
    dst[at] = '\0';
    return dst;
}

char* STR_CharFromValue(uint16_t v, char* dst, uint16_t base) { return itoa(v, dst, base); }

// ----- set-up and whole-text access

tStr* _string_init(tStr* s, uint16_t capacity, bool forPrinting) {
    s->for_printing = forPrinting ? 1 : 0;
    // A capacity of 0 becomes 1 and larger ones are clamped, so every text has room for at least
    // one character.
    s->capacity = capacity == 0 ? 1 : std::min(capacity, STR_MAX_CAPACITY);
    // The barcode flag is cleared before STR_Reset, because STR_SetFont ignores barcode texts and
    // the font would otherwise stay unset.
    s->barcode = 0;
    return STR_Reset(s);
}

tStr* STR_Init(tStr* s, uint16_t capacity) { return _string_init(s, capacity, false); }
tStr* STR_InitFullWidth(tStr* s) { return _string_init(s, STR_MAX_CAPACITY, false); }
tStr* STR_InitForPrinting(tStr* s, uint16_t capacity) { return _string_init(s, capacity, true); }

tStr* STR_Reset(tStr* s) {
    STR_SetFont(s, 1);
    s->length = 0;
    return s;
}

tStr* _string_duplicate(tStr* s, const tStr* t, EJGeneration generation) {
    // Copying a text onto itself would be a no-op, so it returns at once.
    if (s == t) return s;
    std::memcpy(s->chars, t->chars, t->length);
    uint16_t attributes = t->length;
    // From a barcode text the current generation copies no attribute bytes and the older one
    // copies a fixed six. Plain texts copy one attribute byte per character.
    if (t->barcode) attributes = generation == EJGeneration::III ? 0 : OLD_BARCODE_ATTRIBUTES;
    std::memcpy(s->attributes, t->attributes, attributes);
    s->length = t->length;
    s->for_printing = t->for_printing;
    s->capacity = t->capacity;
    s->barcode = t->barcode;
    return s;
}

tString* STR_Duplicate(tString* s, const tString* t) {
    _string_duplicate(s, t, EJGeneration::III);
    return s;
}

tString_OLD* STR_Duplicate(tString_OLD* s, const tString_OLD* t) {
    _string_duplicate(s, t, EJGeneration::Old);
    return s;
}

tStr* STR_FromBuffer(tStr* s, const uint8_t* src, uint16_t n) {
    const uint16_t k = std::min(n, s->capacity);
    // Nothing is copied when the text has no room or no bytes are asked for.
    if (k == 0) {  // src may then be a null pointer
        s->length = 0;
        return s;
    }
    // memmove allows src to overlap the text's own characters. A barcode keeps its attribute
    // bytes; a plain text resets them to 0.
    std::memmove(s->chars, src, k);
    if (!s->barcode) std::memset(s->attributes, 0, k);
    s->length = k;
    return s;
}

tStr* STR_FromCStringN(tStr* s, const char* cstr, uint16_t n) {
    // Stops at the terminator or after n bytes, whichever comes first.
    const uint16_t k = static_cast<uint16_t>(strnlen(cstr, n));
    return STR_FromBuffer(s, reinterpret_cast<const uint8_t*>(cstr), k);
}

// The C string is cut at the text's capacity.
tStr* STR_FromCString(tStr* s, const char* cstr) { return STR_FromCStringN(s, cstr, s->capacity); }

uint16_t STR_ToBuffer(const tStr* s, uint8_t* dst, uint16_t n) {
    const uint16_t k = std::min(s->length, n);
    std::memcpy(dst, s->chars, k);
    return k;
}

uint16_t STR_ToCString(const tStr* s, char* dst, uint16_t n) {
    if (n == 0) return 0;
    // One byte is kept for the terminator, so n of 1 writes an empty string.
    const uint16_t k = std::min<uint16_t>(s->length, static_cast<uint16_t>(n - 1));
    std::memcpy(dst, s->chars, k);
    dst[k] = '\0';
    return k;
}

// Positions are 1-based and checked against the capacity, not the length; outside 1 to capacity
// the result is 0.
uint8_t STR_GetChar(const tStr* s, uint16_t p) { return p >= 1 && p <= s->capacity ? s->chars[p - 1] : 0; }

void STR_SetChar(tStr* s, uint8_t c, uint16_t p) {
    // On an empty text nothing is written; otherwise positions are clamped into 1 to length, so 0
    // writes the first character and a large position writes the last.
    if (s->length == 0) return;
    if (p == 0) p = 1;
    if (p > s->length) p = s->length;
    s->chars[p - 1] = c;
}

bool STR_IsForPrinting(const tStr* s) { return s->for_printing != 0; }
bool STR_IsBarcode(const tStr* s) { return s->barcode != 0; }
uint16_t STR_Length(const tStr* s) { return s->length; }
uint16_t STR_MaxLength(const tStr* s) { return s->capacity; }

uint16_t STR_EffectiveLength(const tStr* s) {
    uint16_t width = s->length;
    // Example: "AB" with B double width has length 2 and width 3.
    for (uint16_t p = 1; p <= s->length; ++p)
        if (STR_GetCharAttribs(s, p) & DOUBLE_WIDTH_BIT) ++width;
    return width;
}

uint16_t _string_proper_length(const tStr* s) { return s->for_printing ? STR_EffectiveLength(s) : s->length; }

void _string_correct_length(tStr* s) {
    if (!s->for_printing) return;
    // Each round drops ceil(excess / 2) characters from the end, because a character is at most
    // two columns wide. Example: capacity 10 and width 13 give an excess of 3, so 2 characters go;
    // the width is then measured again until it fits.
    for (uint16_t width = STR_EffectiveLength(s); width > s->capacity; width = STR_EffectiveLength(s)) {
        const uint16_t excess = static_cast<uint16_t>(width - s->capacity);
        s->length = static_cast<uint16_t>(s->length - std::min<uint16_t>(s->length, (excess + 1) / 2));
    }
}

tFont STR_GetFont(const tStr* s) { return s->font; }

tStr* STR_SetFont(tStr* s, tFont f) {
    // A barcode text keeps its font.
    if (!s->barcode) s->font = f;
    return s;
}

// ----- copying, concatenation, filling, trimming, padding

tStr* STR_NCopy(tStr* s, const tStr* t, uint16_t n) {
    if (bEitherBarcode(s, t)) return s;
    // Only characters are copied; s keeps its own attribute bytes for the copied positions.
    const uint16_t k = std::min({n, s->capacity, t->length});
    std::memmove(s->chars, t->chars, k);
    s->length = k;
    _string_correct_length(s);
    return s;
}

tStr* STR_Copy(tStr* s, const tStr* t) { return STR_NCopy(s, t, t->length); }

tStr* STR_NCopyFromIndex(tStr* s, const tStr* t, uint16_t n, uint16_t p) {
    if (bEitherBarcode(s, t)) return s;
    tStr rest;
    _string_duplicate(&rest, t, EJGeneration::III);
    // Deletes the first p - 1 characters of the copy. Example: t "HELLO", p 3 and n 2 leave "LLO"
    // and copy "LL"; p of 0 deletes everything, giving an empty result.
    STR_DeleteChars(&rest, 1, p == 0 ? rest.length : static_cast<uint16_t>(p - 1));
    return STR_NCopy(s, &rest, n);
}

tStr* STR_NConcatenate(tStr* s, const tStr* t, uint16_t n) {
    if (bEitherBarcode(s, t)) return s;
    // At most the free room of s is filled, and attribute bytes travel with their characters.
    const uint16_t k = std::min({n, static_cast<uint16_t>(s->capacity - s->length), t->length});
    std::memmove(s->chars + s->length, t->chars, k);
    std::memmove(s->attributes + s->length, t->attributes, k);
    s->length = static_cast<uint16_t>(s->length + k);
    _string_correct_length(s);
    return s;
}

tStr* STR_Concatenate(tStr* s, const tStr* t) { return STR_NConcatenate(s, t, t->length); }

tStr* STR_RightConcatenate(tStr* s, const tStr* t) {
    if (bEitherBarcode(s, t)) return s;
    const int used = _string_proper_length(s);
    const int incoming = s->for_printing ? STR_EffectiveLength(t) : t->length;
    const int room = s->capacity - used;
    // Pads with spaces so that t ends at the right edge. Example: capacity 10, s "AB" and t "XYZ"
    // give room 8, so s is extended to length 7 and the result fills all 10 columns. With no spare
    // room nothing is padded.
    if (incoming < room) STR_Extend(s, static_cast<uint16_t>(s->length + room - incoming));
    return STR_Concatenate(s, t);
}

tStr* STR_NFill(tStr* s, uint8_t c, uint16_t n) {
    if (s->barcode) return s;
    // Replaces the whole content: the length becomes min(n, capacity) and every attribute byte
    // becomes 0.
    s->length = std::min(n, s->capacity);
    std::memset(s->chars, c, s->length);
    std::memset(s->attributes, 0, s->length);
    return s;
}

tStr* STR_Fill(tStr* s, uint8_t c) { return STR_NFill(s, c, s->capacity); }

tStr* STR_Extend(tStr* s, uint16_t n) {
    if (s->barcode) return s;
    // Only lengthens the text; a target at or below the current length changes nothing.
    n = std::min(n, s->capacity);
    while (s->length < n) vAppendChar(s, SPACE);
    _string_correct_length(s);
    return s;
}

tStr* STR_LeftErase(tStr* s, uint16_t n) {
    if (s->barcode) return s;
    // Asking for more than the length empties the text.
    vRemoveAt(s, 0, std::min(n, s->length));
    return s;
}

tStr* STR_RightErase(tStr* s, uint16_t n) {
    if (s->barcode) return s;
    s->length = static_cast<uint16_t>(s->length - std::min(n, s->length));
    return s;
}

tStr* STR_LeftTrim(tStr* s) {
    if (s->barcode) return s;
    uint16_t n = 0;
    while (n < s->length && s->chars[n] == SPACE) ++n;
    vRemoveAt(s, 0, n);
    return s;
}

tStr* STR_RightTrim(tStr* s) {
    if (s->barcode) return s;
    while (s->length > 0 && s->chars[s->length - 1] == SPACE) --s->length;
    return s;
}

tStr* STR_Trim(tStr* s) { return STR_RightTrim(STR_LeftTrim(s)); }

tStr* STR_LeftPad(tStr* s, uint8_t c, uint16_t n) {
    if (s->barcode) return s;
    // Overwrites the first n characters in place; the text does not grow.
    const uint16_t k = std::min(n, s->length);
    std::memset(s->chars, c, k);
    std::memset(s->attributes, 0, k);
    return s;
}

tStr* STR_RightPad(tStr* s, uint8_t c, uint16_t n) {
    if (s->barcode) return s;
    const uint16_t k = std::min(n, s->length);
    // Overwrites the last n characters in place, clamped to the length.
    std::memset(s->chars + s->length - k, c, k);
    std::memset(s->attributes + s->length - k, 0, k);
    return s;
}

// ----- alignment

tStr* STR_AlignLeft(tStr* s, uint16_t n) {
    if (s->barcode) return s;
    n = (n == 0 || n > s->capacity) ? s->capacity : n;
    // Trims first, so leading spaces are lost, then pads with spaces up to n columns.
    return STR_Extend(STR_Trim(s), n);
}

tStr* STR_AlignRight(tStr* s, uint16_t n) { return pAlignRightOrCenter(s, n, false); }
tStr* STR_AlignCenter(tStr* s, uint16_t n) { return pAlignRightOrCenter(s, n, true); }

// ----- whole-text tests

bool STR_IsPrintable(const tStr* s) { return !s->barcode && bEveryChar(s, STR_CharIsPrintable); }
bool STR_IsAlphanumeric(const tStr* s) { return bEveryChar(s, STR_CharIsAlphanumeric); }
bool STR_IsAlphabetic(const tStr* s) { return bEveryChar(s, STR_CharIsAlphabetic); }
bool STR_IsNumeric(const tStr* s) { return bEveryChar(s, STR_CharIsDigit); }
bool STR_IsHexa(const tStr* s) { return bEveryChar(s, STR_CharIsHexaDigit); }
bool STR_IsAscii(const tStr* s) { return bEveryChar(s, STR_CharIsAscii); }
bool STR_IsBlank(const tStr* s) { return bEveryChar(s, STR_CharIsSpace); }
bool STR_IsUppercase(const tStr* s) { return bEveryChar(s, STR_CharIsUppercase); }
bool STR_IsLowercase(const tStr* s) { return bEveryChar(s, STR_CharIsLowercase); }

bool STR_CheckPrintableChars(const tStr* s) {
    // True when the text holds at least one character that passes STR_CharIsPrint.
    return s->length > 0 && !bEveryChar(s, [](uint8_t c) { return !STR_CharIsPrint(c); });
}

tStr* STR_ToUppercase(tStr* s) { return pMapChars(s, STR_CharToUppercase); }
tStr* STR_ToLowercase(tStr* s) { return pMapChars(s, STR_CharToLowercase); }

// ----- comparison and search

int32_t STR_NCompare(const tStr* s, const tStr* t, uint16_t n, bool exact) {
    // A barcode text compared with a plain one always reads as greater and never equal.
    if (bExactlyOneBarcode(s, t)) return 1;
    // Characters are compared up to n regardless of either length; STR_Compare passes the shorter
    // length.
    n = std::min(n, STR_MAX_CAPACITY);
    for (uint16_t i = 0; i < n; ++i) {
        uint8_t a = s->chars[i], b = t->chars[i];
        if (!exact) {
            a = STR_CharToUppercase(a);
            b = STR_CharToUppercase(b);
        }
        // The result is the difference of the first unequal bytes, taken after upper-casing when
        // exact is false.
        if (a != b) return static_cast<int32_t>(a) - static_cast<int32_t>(b);
    }
    return 0;
}

int32_t STR_Compare(const tStr* s, const tStr* t, bool exact) {
    const int32_t result = STR_NCompare(s, t, std::min(s->length, t->length), exact);
    // With an equal common prefix, the shorter text sorts first: "AB" against "ABC" gives -1.
    return result != 0 ? result : static_cast<int32_t>(s->length) - static_cast<int32_t>(t->length);
}

bool STR_AreEqual(const tStr* s, const tStr* t, bool exact) { return STR_Compare(s, t, exact) == 0; }

uint16_t STR_FindSubstring(const tStr* s, const tStr* t) { return wFindFrom(s, t, 1); }

uint16_t STR_FindFirstCharOccur(const tStr* s, uint8_t c, bool exact) {
    for (uint16_t p = 1; p <= s->length; ++p) {
        const uint8_t at = s->chars[p - 1];
        // With exact false, only ASCII letters match regardless of case.
        if (at == c || (!exact && STR_CharToUppercase(at) == STR_CharToUppercase(c))) return p;
    }
    return 0;
}

uint16_t STR_FindLastCharOccurence(const tStr* s, uint8_t c, bool exact) {
    // On an empty text p starts at 0 and the loop does not run.
    for (uint16_t p = s->length; p >= 1; --p) {
        const uint8_t at = s->chars[p - 1];
        if (at == c || (!exact && STR_CharToUppercase(at) == STR_CharToUppercase(c))) return p;
    }
    return 0;
}

// ----- insertion, deletion, replacement

tStr* STR_Insert(tStr* s, const tStr* t, uint16_t p) {
    if (bEitherBarcode(s, t) || t->length == 0) return s;
    // The position is clamped into 1 to capacity. A position past the end first pads s with spaces
    // to p - 1 characters.
    if (p == 0) p = 1;
    p = std::min(p, s->capacity);
    if (s->length < p) STR_Extend(s, static_cast<uint16_t>(p - 1));
    tStr inserted, tail;
    _string_duplicate(&inserted, t, EJGeneration::III);  // t may be s itself
    // Both copies are taken before s is cut at p - 1, so the inserted text and the old tail
    // survive. Example: s "ABCD", t "xy" and p 3 give "AB", then "xy", then "CD", i.e. "ABxyCD";
    // anything past the capacity is dropped.
    _string_duplicate(&tail, s, EJGeneration::III);
    s->length = static_cast<uint16_t>(p - 1);
    STR_Concatenate(s, &inserted);
    STR_DeleteChars(&tail, 1, static_cast<uint16_t>(p - 1));
    return STR_Concatenate(s, &tail);
}

tStr* STR_InsertChar(tStr* s, uint8_t c, uint16_t p) { return STR_InsertBuffer(s, &c, 1, p); }

tStr* STR_InsertCharN(tStr* s, uint8_t c, uint16_t n, uint16_t p) {
    tStr work;
    // The work text's capacity is n, clamped, and 0 becomes 1, so n of 0 still inserts one
    // character.
    STR_Fill(STR_Init(&work, n), c);
    return STR_Insert(s, &work, p);
}

tStr* STR_InsertBuffer(tStr* s, const uint8_t* src, uint16_t n, uint16_t p) {
    tStr work;
    // With n of 0 the work text is empty and STR_Insert leaves s unchanged.
    STR_FromBuffer(STR_Init(&work, n), src, n);
    return STR_Insert(s, &work, p);
}

tStr* STR_InsertCString(tStr* s, const char* cstr, uint16_t p) {
    tStr work;
    // The C string is cut to the capacity of s.
    STR_FromCString(STR_Init(&work, s->capacity), cstr);
    return STR_Insert(s, &work, p);
}

tStr* STR_DeleteChars(tStr* s, uint16_t p, uint16_t n) {
    if (s->barcode) return s;
    if (p == 0) p = 1;
    p = std::min(p, s->capacity);
    if (s->length < p) return s;
    // Asking for more than the characters from p to the end removes only those: "ABCDE" with p 2
    // and n 10 leaves "A".
    vRemoveAt(s, static_cast<uint16_t>(p - 1), std::min<uint16_t>(n, static_cast<uint16_t>(s->length - p + 1)));
    return s;
}

tStr* STR_DeleteSubstring(tStr* s, const tStr* t) {
    const uint16_t p = STR_FindSubstring(s, t);
    return p == 0 ? s : STR_DeleteChars(s, p, t->length);
}

tStr* STR_DeleteCharOccurences(tStr* s, uint8_t c) {
    if (s->barcode) return s;
    uint16_t kept = 0;
    for (uint16_t i = 0; i < s->length; ++i) {
        if (s->chars[i] == c) continue;
        // Keeps the characters in place, moving each attribute byte with its character.
        s->chars[kept] = s->chars[i];
        s->attributes[kept] = s->attributes[i];
        ++kept;
    }
    s->length = kept;
    return s;
}

tStr* STR_DeleteSubstringOccurs(tStr* s, const tStr* t) {
    while (!s->barcode && STR_FindSubstring(s, t) != 0) STR_DeleteSubstring(s, t);
    return s;
}

tStr* STR_DeleteTokens(tStr* s, const tStr* t) {
    // Every character listed in t is removed from s, in any order.
    for (uint16_t i = 0; i < t->length; ++i) STR_DeleteCharOccurences(s, t->chars[i]);
    return s;
}

tStr* STR_ReplaceChar(tStr* s, uint8_t a, uint8_t b) {
    if (s->barcode || a == b) return s;
    for (uint16_t i = 0; i < s->length; ++i)
        if (s->chars[i] == a) s->chars[i] = b;
    return s;
}

tStr* STR_ReplaceString(tStr* s, const tStr* t, const tStr* u) {
    if (s->barcode || t->barcode || u->barcode || STR_Compare(t, u, true) == 0) return s;
    // The search resumes just after the inserted text, so u is never searched again: replacing "A"
    // with "AA" in "A" stops at "AA".
    for (uint16_t p = wFindFrom(s, t, 1); p != 0; p = wFindFrom(s, t, static_cast<uint16_t>(p + u->length))) {
        STR_DeleteChars(s, p, t->length);
        STR_Insert(s, u, p);
    }
    _string_correct_length(s);
    return s;
}

tStr* STR_ReplaceCString(tStr* s, const char* a, const char* b) {
    tStr from, to;
    // The full-width temporaries let the patterns be as long as STR_MAX_CAPACITY whatever the
    // capacity of s.
    STR_FromCString(STR_InitFullWidth(&from), a);
    STR_FromCString(STR_InitFullWidth(&to), b);
    return STR_ReplaceString(s, &from, &to);
}

tStr* STR_ReplaceBuffer(tStr* s, const uint8_t* a, uint16_t na, const uint8_t* b, uint16_t nb) {
    tStr from, to;
    STR_FromBuffer(STR_InitFullWidth(&from), a, na);
    STR_FromBuffer(STR_InitFullWidth(&to), b, nb);
    return STR_ReplaceString(s, &from, &to);
}

// ----- decimal numbers

tStr* STR_FromDword(tStr* s, uint32_t v) {
    if (s->barcode) return s;
    // The value is passed as two 16-bit words, low word first.
    const uint16_t words[2] = {static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16)};
    char field[STR_MAX_CAPACITY];
    ll_binary_to_ascii(words, 2, field, s->capacity, 10, SPACE, 0, 0, 0);
    // The field of capacity characters is read back, and leading spaces are then trimmed away.
    STR_FromBuffer(s, reinterpret_cast<const uint8_t*>(field), s->capacity);
    return STR_LeftTrim(s);
}

tStr* STR_FromWord(tStr* s, uint16_t v) { return STR_FromDword(s, v); }
tStr* STR_FromByte(tStr* s, uint8_t v) { return STR_FromDword(s, v); }

uint32_t STR_ToDword(const tStr* s) {
    if (s->barcode) return 0;
    uint16_t digits = 0;
    while (digits < s->length && STR_CharIsDigit(s->chars[digits])) ++digits;
    uint16_t words[2] = {0, 0};
    ll_binary_from_ascii(words, 2, reinterpret_cast<const char*>(s->chars), digits, 10);
    return static_cast<uint32_t>(words[0]) | static_cast<uint32_t>(words[1]) << 16;
}

// Keeps the low 16 bits: 70000 gives 4464.
uint16_t STR_ToWord(const tStr* s) { return static_cast<uint16_t>(STR_ToDword(s)); }
// Keeps the low 8 bits: 300 gives 44.
uint8_t STR_ToByte(const tStr* s) { return static_cast<uint8_t>(STR_ToDword(s)); }

// ----- hexadecimal

uint8_t _string_nibble_representation(uint8_t b) { return static_cast<uint8_t>(HEXA_DIGITS[b & 0x0F]); }

uint8_t _string_get_hexa_digit_value(uint8_t c) {
    if (STR_CharIsDigit(c)) return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    // Any byte that is not a hexadecimal digit is worth 0.
    return 0;
}

tStr* _string_hexa_representation(tStr* s, uint8_t b) {
    // Discards whatever s held and gives it full capacity; 0x3C becomes "3c", high nibble first.
    STR_InitFullWidth(s);
    vAppendChar(s, _string_nibble_representation(static_cast<uint8_t>(b >> 4)));
    vAppendChar(s, _string_nibble_representation(b));
    return s;
}

tStr* STR_HexaFromBuffer(tStr* s, const uint8_t* data, uint16_t n, bool upper, bool spaced) {
    if (s->barcode) return s;
    STR_Reset(s);
    for (uint16_t i = 0; i < n; ++i) {
        // The high nibble comes first, then the low one; only the low four bits of each are used.
        for (const uint8_t nibble : {static_cast<uint8_t>(data[i] >> 4), data[i]}) {
            const uint8_t digit = _string_nibble_representation(nibble);
            vAppendChar(s, upper ? STR_CharToUppercase(digit) : digit);
        }
        // The separator goes between bytes, not after the last one: {0x0A, 0xFF}, upper and
        // spaced, gives "0A FF". Output stops at the capacity.
        if (spaced && i + 1 < n) vAppendChar(s, SPACE);
    }
    return s;
}

tStr* STR_HexaFromDword(tStr* s, uint32_t v, bool upper) {
    // Most significant byte first, so the digits read as the number: 0x1234ABCD gives "1234abcd".
    const uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return STR_HexaFromBuffer(s, bytes, 4, upper, false);
}

tStr* STR_HexaFromWord(tStr* s, uint16_t v, bool upper) {
    STR_HexaFromDword(s, v, upper);
    tStr zeros;
    STR_FromCString(STR_InitFullWidth(&zeros), "0000");
    // The 32-bit form of a 16-bit value starts with "0000", and the first occurrence is removed:
    // 0x00AB gives "000000ab" and then "00ab", and 0 gives "0000".
    return STR_DeleteSubstring(s, &zeros);
}

uint16_t STR_HexaToBuffer(tStr* s, uint8_t* dst, uint16_t max) {
    if (s->barcode) return 0;
    // Changes s itself: an odd count gets a leading '0', so "abc" becomes "0abc" and yields {0x0a,
    // 0xbc}.
    if (s->length % 2 != 0) STR_InsertChar(s, '0', 1);
    uint16_t count = 0;
    for (uint16_t i = 0; count < max && i + 1 < s->length; i = static_cast<uint16_t>(i + 2)) {
        // Conversion stops at the first pair that holds a non-hex character, and the count of
        // bytes converted so far is returned.
        if (!STR_CharIsHexaDigit(s->chars[i]) || !STR_CharIsHexaDigit(s->chars[i + 1])) break;
        dst[count++] = static_cast<uint8_t>(_string_get_hexa_digit_value(s->chars[i]) << 4 |
                                            _string_get_hexa_digit_value(s->chars[i + 1]));
    }
    return count;
}

bool STR_HexaToDword(tStr* s, uint32_t* v) {
    // More than 8 digits cannot fit 32 bits and is refused.
    if (s->barcode || s->length >= 9) return false;
    uint8_t bytes[4];
    const uint16_t count = STR_HexaToBuffer(s, bytes, 4);
    uint32_t value = 0;
    // Bytes are combined most significant first: "1a2" becomes "01a2" and gives 0x01A2. An empty
    // text, or one stopped early at a non-hex pair, still returns true with the bytes converted so
    // far.
    for (uint16_t i = 0; i < count; ++i) value = value << 8 | bytes[i];
    *v = value;
    return true;
}

// ----- attribute bytes

uint8_t STR_GetCharAttribs(const tStr* s, uint16_t p) {
    // Positions are 1-based and checked against the length; barcode texts read 0 everywhere.
    return !s->barcode && p >= 1 && p <= s->length ? s->attributes[p - 1] : 0;
}

tStr* STR_SetCharAttribs(tStr* s, uint16_t p, uint8_t a) {
    // Out-of-range positions and barcode texts are left unchanged.
    if (s->barcode || p < 1 || p > s->length) return s;
    return pSetAttributesRange(s, p, p, a);
}

// ORs the attribute bytes of all characters, so a bit set on any one character shows.
uint8_t STR_GetAttributes(const tStr* s) { return s->barcode ? 0 : uchAttributesOr(s, 1, s->length); }

tStr* STR_SetAttributes(tStr* s, uint8_t a) { return s->barcode ? s : pSetAttributesRange(s, 1, s->length, a); }

uint8_t STR_GetSubstringAttribs(const tStr* s, const tStr* t) {
    const uint16_t p = s->barcode ? 0 : STR_FindSubstring(s, t);
    // Reads only the first occurrence of t; no occurrence gives 0.
    return p == 0 ? 0 : uchAttributesOr(s, p, static_cast<uint16_t>(p + t->length - 1));
}

tStr* STR_SetSubstringAttribs(tStr* s, const tStr* t, uint8_t a) {
    const uint16_t p = s->barcode ? 0 : STR_FindSubstring(s, t);
    // Marks only the first occurrence of t.
    return p == 0 ? s : pSetAttributesRange(s, p, static_cast<uint16_t>(p + t->length - 1), a);
}

uint8_t STR_GetAttribsFromIndex(const tStr* s, uint16_t p) {
    // ORs the bytes from p to the end of the text.
    return s->barcode || p == 0 || p > s->length ? 0 : uchAttributesOr(s, p, s->length);
}

tStr* STR_SetAttribsFromIndex(tStr* s, uint16_t p, uint8_t a) {
    return s->barcode || p == 0 || p > s->length ? s : pSetAttributesRange(s, p, s->length, a);
}

// ----- packed text field

bool STR_Compress(uint8_t* dst, uint16_t dstLen, const tString* s, uint16_t n) {
    // On a buffer too small or an n out of range, nothing is written and the result is false.
    if (!bPackedFits(dstLen, n)) return false;
    if (!s->barcode) {
        vPackPlain(dst, dstLen, s, n);
        return true;
    }
    // A barcode duplicate carries no font and no attribute bytes: both are packed as zeros.
    tStr w;
    // The duplicate keeps the capacity and length of s, so the header records those rather than n.
    _string_duplicate(&w, s, EJGeneration::III);
    vPackText(dst, dstLen, &w, nullptr, false, n);
    return true;
}

bool STR_Compress(uint8_t* dst, uint16_t dstLen, const tString_OLD* s, uint16_t n) {
    // An older-generation text is always packed the plain way, with its font and attribute bytes,
    // whatever its barcode flag.
    if (!bPackedFits(dstLen, n)) return false;
    vPackPlain(dst, dstLen, s, n);
    return true;
}

bool STR_Decompress(tStr* s, const uint8_t* src, uint16_t srcLen, uint16_t n) {
    if (!bPackedFits(srcLen, n)) return false;
    // The header is checked before anything is written to s: a capacity of 0 or above the maximum,
    // or a length above the capacity, is refused.
    const uint16_t capacity = static_cast<uint16_t>(src[2] | src[3] << 8);
    const uint16_t length = static_cast<uint16_t>(src[4] | src[5] << 8);
    if (capacity == 0 || capacity > STR_MAX_CAPACITY || length > capacity) return false;
    STR_Init(s, n);
    s->for_printing = src[0] != 0;
    s->barcode = src[1] != 0;
    // The stored capacity and length replace those set from n.
    s->capacity = capacity;
    s->length = length;
    uint32_t font = 0;
    // Rebuilds the little-endian font: byte 9 becomes the most significant.
    for (int i = 3; i >= 0; --i) font = font << 8 | src[6 + i];
    s->font = static_cast<tFont>(font);
    // Positions past the field read as zero rather than as stale bytes.
    std::memset(s->chars, 0, STR_MAX_CAPACITY);
    std::memset(s->attributes, 0, STR_MAX_CAPACITY);
    // The characters and attribute bytes are read from their fixed offsets, header and header + n.
    std::memcpy(s->chars, src + STR_PACKED_HEADER, n);
    std::memcpy(s->attributes, src + STR_PACKED_HEADER + n, n);
    return true;
}

}  // namespace ejfw
