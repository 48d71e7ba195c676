// The fiscal side's driver: its start-up over a started controller, record
// sends with the retry table, and the template load that fills the
// template cache.
#include <cstring>

#include "board1/bios_H1.h"

using namespace board1;

namespace {

constexpr uint8_t START_UP_BUSY_COUNT = 250;
// When the second start-up reply equals this, the journal is marked full for space; any other
// reply leaves uchJournalFull unchanged.
constexpr uint8_t START_UP_FULL_REPLY = 128;

// The retry table: what the result of one send decides.
struct tRetryRow {
    // The send result a row matches; retry_step takes the first matching row, and a result found
    // in no row counts as FAILED.
    uint8_t uchResult;
    CZavroBiosHI::RetryStep eStep;
};

using Step = CZavroBiosHI::RetryStep;
// Traced through send_with_retries: 0 answers 0, 5 answers 5 with LINK_ERROR_RESULT set, 3 marks
// the journal full and answers 2, 18 sends once more, 17 resets the controller and sends once
// more, 20 marks the journal full and clears the second link error.
constexpr tRetryRow RETRY_TABLE[] = {
    {0, Step::DONE},
    {1, Step::FAILED_WITH_RESULT},
    {4, Step::FAILED_WITH_RESULT},
    {5, Step::FAILED_WITH_RESULT},
    {6, Step::FAILED_WITH_RESULT},
    {10, Step::FAILED_WITH_RESULT},
    {32, Step::FAILED_WITH_RESULT},
    {2, Step::JOURNAL_FULL},
    {3, Step::JOURNAL_FULL},
    {7, Step::AGAIN},
    {18, Step::AGAIN},
    {17, Step::RESTART_AGAIN},
    {19, Step::RESTART_AGAIN},
    {20, Step::FULL_CLEAR_LINK},
};

// Template files in the order the start-up loads them: the cached types,
// then the two that keep only their count.
constexpr uint8_t CACHED_LOAD_ORDER[] = {ttype::OPENING, ttype::CLOSING, ttype::ITEM, ttype::INSIDE};
constexpr uint8_t COUNTED_LOAD_ORDER[] = {4, 5};

}  // namespace

// ---- Start-up ----

uint8_t CZavroBiosHI::first_link_error() const { return aLinkError[0] != 0 ? aLinkError[0] : aLinkError[1]; }

// Each step runs only if the one before left no link error; a nonzero first read result is
// returned as it is, a link error as the first nonzero entry of aLinkError, and uchReady is set
// only when every step got through.
uint8_t CZavroBiosHI::EJ_handshaking_load_default() {
    wait(START_UP_BUSY_COUNT);
    const uint8_t result = sending_EJ_rd_result();
    if (result != 0) return result;
    Read_Byte_From_EJ();
    if (link_errors() != 0) return first_link_error();
    wait(START_UP_BUSY_COUNT);
    if (Read_Byte_From_EJ() == START_UP_FULL_REPLY) uchJournalFull = JOURNAL_FULL_SPACE;
    if (link_errors() != 0) return first_link_error();
    // Resetting the walk here also clears uchAbsent, which clear_record_state, called by
    // Detail_Template_Load, carries over from the walk it finds.
    stWalk = tRecordWalk{};
    Detail_Template_Load();
    if (link_errors() != 0) return first_link_error();
    create_block_data_index();
    if (link_errors() != 0) return first_link_error();
    uchReady = DRIVER_READY;
    return 0;
}

// ---- Sending records ----

uint8_t CZavroBiosHI::Send_Data_To_EJ(const uint8_t* data, uint16_t length, uint8_t sectorKind, uint8_t mode,
                                      bool retry) {
    // Kind 1 appends by number with the mode as its argument, any other nonzero kind uses its own
    // write command with argument 0, and kind 0 is a transaction record whose command and argument
    // follow from the mode below.
    if (sectorKind == 1) return CF_Write(command::APPEND_BY_NUMBER, length, mode, data);
    if (sectorKind != 0) return CF_Write(write_command_of(sectorKind), length, 0, data);
    uint8_t code = 0;
    uint16_t argument = 0;
    switch (mode) {
        case writemode::RECEIPT_STARTS:
            code = command::RECEIPT_START;
            uiReceiptRunning = length & RECEIPT_LENGTH_MASK;
            argument = uiReceiptRunning | RUNNING_GOES_ON;
            break;
        case writemode::RECEIPT_GOES_ON:
        case writemode::RECEIPT_ENDS:
            code = mode == writemode::RECEIPT_ENDS ? command::RECEIPT_END : command::RECEIPT_GOES_ON;
            // A retry does not add the length again, since the first try already did: running 100
            // and length 30 give 130 on the first try and still 130 on the second.
            if (!retry) uiReceiptRunning = (uiReceiptRunning + length) & RECEIPT_LENGTH_MASK;
            argument = static_cast<uint16_t>(uiReceiptRunning | (mode == writemode::RECEIPT_ENDS ? 0 : RUNNING_GOES_ON));
            break;
        default:
            break;
    }
    return CF_Write(code, length, argument, data);
}

CZavroBiosHI::RetryStep CZavroBiosHI::retry_step(uint8_t result) {
    for (const tRetryRow& row : RETRY_TABLE)
        if (row.uchResult == result) return row.eStep;
    return RetryStep::FAILED;
}

// Up to two tries of a send; the retry table decides after each.
uint8_t CZavroBiosHI::send_with_retries(const uint8_t* data, uint16_t length, uint8_t sectorKind, uint8_t mode,
                                        bool boundary) {
    // The second send is flagged as a retry; if it too asks to go again, the loop ends and the
    // answer is WRITE_FAILED.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint8_t result = boundary ? CF_Write_Boundary(data, mode, static_cast<uint8_t>(length))
                                        : Send_Data_To_EJ(data, length, sectorKind, mode, attempt > 0);
        switch (retry_step(result)) {
            case RetryStep::DONE:
                return 0;
            case RetryStep::FAILED_WITH_RESULT:
                return static_cast<uint8_t>(result | LINK_ERROR_RESULT);
            case RetryStep::JOURNAL_FULL:
                uchJournalFull = JOURNAL_FULL_WRITE;
                return 2;
            case RetryStep::AGAIN:
                break;
            case RetryStep::RESTART_AGAIN:
                // Boundary writes never touch the running receipt count, so only record sends
                // restart it before the controller is reset.
                if (!boundary) uiReceiptRunning = 0;
                reset_EJ();
                break;
            case RetryStep::FULL_CLEAR_LINK:
                uchJournalFull = JOURNAL_FULL_WRITE;
                aLinkError[1] = 0;
                return 2;
            case RetryStep::FAILED:
                return WRITE_FAILED;
        }
    }
    return WRITE_FAILED;
}

uint8_t CZavroBiosHI::sending_data_to_EJ(const uint8_t* data, uint16_t length, uint8_t sectorKind, uint8_t mode) {
    return send_with_retries(data, length, sectorKind, mode, false);
}

uint8_t CZavroBiosHI::send_boundry_str_to_EJ(const uint8_t* data, uint16_t length, uint8_t bucket) {
    // The bucket goes to CF_Write_Boundary as its mode and the length is narrowed to 8 bits there;
    // the sector kind 1 is not used on the boundary path.
    return send_with_retries(data, length, 1, bucket, true);
}

// ---- Template load ----

// The driver's record state as a start-up leaves it: no walk, no current
// template, empty caches, repeat copies of 0xFF, the area to be found again.
void CZavroBiosHI::clear_record_state() {
    // uchAbsent outlives the reset; every other walk field returns to its default.
    const uint8_t absent = stWalk.uchAbsent;
    stWalk = tRecordWalk{};
    stWalk.uchAbsent = absent;
    stChain = tChainWalk{};
    stArea = tTransactionArea{};
    stCurrent = tCurrentTemplate{};
    uiReceiptRunning = 0;
    uiDocumentRunning = 0;
    uchOpenings = 0;
    uchCommandMode = 1;
    std::memset(aRepeat, 0xFF, sizeof aRepeat);
    aRepeatFilled[0] = aRepeatFilled[1] = false;
    for (tTemplateCache& cache : aCache) cache = tTemplateCache{};
    std::memset(aRegistered, 0, sizeof aRegistered);
    uchTypeTemplateType = ttype::NONE;
    uiTypeTemplateOrdinal = 0;
}

// Each template of the type's file goes into slot (n - 1) mod 8, so that the
// last eight stay.
void CZavroBiosHI::load_cached_templates(uint8_t type) {
    tTemplateCache& cache = aCache[type];
    cache.uchRotating = 0;
    uint16_t length = 0;
    for (uint16_t n = get_first_template(TEMPLATE_TYPE_TABLE[type].uchSectorKind, aScratch, length); n != 0;
         n = get_next_template(aScratch, length)) {
        // The rotating slot restarts at 0 above. For a file of 11 templates, ordinals 1..8 fill
        // slots 0..7, then 9, 10 and 11 overwrite slots 0, 1 and 2.
        const uint8_t slot = static_cast<uint8_t>((n - 1) % CACHE_SLOTS);
        // Zeroing first leaves nothing of an older template past this one's length.
        std::memset(cache.aSlot[slot], 0, TEMPLATE_SIZE);
        std::memcpy(cache.aSlot[slot], aScratch, length);
        cache.aOrdinal[slot] = n;
        // After the walk this holds the last ordinal read, the number of templates in the file; an
        // empty file leaves the 0 set by clear_record_state.
        aRegistered[type] = n;
    }
}

void CZavroBiosHI::count_templates(uint8_t type) {
    uint16_t length = 0;
    for (uint16_t n = get_first_template(TEMPLATE_TYPE_TABLE[type].uchSectorKind, aScratch, length); n != 0;
         n = get_next_template(aScratch, length))
        aRegistered[type] = n;
}

// Clearing comes first because it empties the caches and counts that the loads below fill; the
// newest receipt's length is read last.
void CZavroBiosHI::Detail_Template_Load() {
    clear_record_state();
    for (uint8_t type : CACHED_LOAD_ORDER) load_cached_templates(type);
    for (uint8_t type : COUNTED_LOAD_ORDER) count_templates(type);
    uiNewestLength = read_top_bottom_receipt(kind::NEWEST);
}
