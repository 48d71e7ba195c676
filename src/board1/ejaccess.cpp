// The fiscal side's access to the journal controller: commands and their
// bytes over the link, the controller run when its answer is first awaited,
// sector reads by number or by sector kind, and the record writes with the
// replies they get.
#include <cstring>

#include "board1/bios_H1.h"

using namespace board1;

namespace {

// Where a sector kind's command leaves the sector number it sends back.
enum class KindTarget : uint8_t { NONE, HEAD_SECTOR, RECORD_SECTOR };

// One sector kind of get_sector: the read command it sends, the data bytes
// that come back before the reply and whether an argument byte follows.
struct tKindRow {
    uint8_t uchKind;
    uint8_t uchCommand;
    uint8_t uchDataBytes;
    bool bArgument;
    KindTarget eTarget;
};

constexpr tKindRow KIND_TABLE[] = {
    {kind::STRING_BUCKET, command::FILE_BY_NUMBER, 2, true, KindTarget::HEAD_SECTOR},
    {kind::TEMPLATES_1, 7, 0, false, KindTarget::NONE},
    {kind::TEMPLATES_3, 6, 0, false, KindTarget::NONE},
    {kind::TEMPLATES_0, 5, 0, false, KindTarget::NONE},
    {kind::TEMPLATES_4, 4, 0, false, KindTarget::NONE},
    {kind::TEMPLATES_2, command::FILE_262, 0, false, KindTarget::NONE},
    {kind::TEMPLATES_5, 8, 0, false, KindTarget::NONE},
    {kind::DATA_BLOCKS, command::FILE_256, 2, false, KindTarget::HEAD_SECTOR},
    {kind::NEWEST, command::NEWEST, 3, false, KindTarget::RECORD_SECTOR},
    {kind::OLDEST, command::OLDEST, 3, false, KindTarget::RECORD_SECTOR},
};

const tKindRow* find_kind(uint8_t sectorKind) {
    for (const tKindRow& row : KIND_TABLE)
        if (row.uchKind == sectorKind) return &row;
    return nullptr;
}

// A record write appends to the file its read command heads (the write
// command is the read command plus 80).
constexpr uint8_t WRITE_COMMAND_OFFSET = command::APPEND_BY_NUMBER - command::FILE_BY_NUMBER;

bool transaction_command(uint8_t code) {
    return code == command::RECEIPT_START || code == command::RECEIPT_GOES_ON || code == command::RECEIPT_END;
}

bool one_byte_length_command(uint8_t code) {
    return code == command::APPEND_BY_NUMBER || code == command::BOUNDARY || code == command::APPEND_259 ||
           code == command::APPEND_260;
}

constexpr uint8_t SECTOR_NUMBER_COMMAND = 77;
constexpr uint8_t SECTOR_NUMBER_BUSY_COUNT = 100;
constexpr uint8_t TEST_PATTERN[5] = {0x55, 0xAA, 0x0F, 0xF0, 0x5A};

}  // namespace

// ---- Start-up ----

uint8_t CZavroBiosHI::Sending_EJ_Init() {
    bCommandQueued = false;
    cop8_main();
    return 0;
}

uint8_t CZavroBiosHI::reset_EJ() { return Sending_EJ_Init(); }

uint8_t CZavroBiosHI::sub_journal_erase() {
    aLinkError[0] = aLinkError[1] = 0;
    stWalk.uchAbsent = 0;
    reset_EJ();
    return EJ_handshaking_load_default();
}

// ---- Commands and bytes ----

uint8_t CZavroBiosHI::link_errors() const { return static_cast<uint8_t>(aLinkError[0] | aLinkError[1]); }

uint8_t CZavroBiosHI::Sending_EJ_Command(uint8_t code) {
    if (link_errors() != 0) return link_errors();
    // Bytes of a command that never ran are not taken for this one's.
    clsToController.vClear();
    put_fisc_to_ej(code);
    bCommandQueued = true;
    return 0;
}

uint8_t CZavroBiosHI::Sending_EJ_Char(uint8_t byte) { return put_fisc_to_ej(byte) ? 0 : 1; }

void CZavroBiosHI::run_queued_command() {
    if (!bCommandQueued) return;
    bCommandQueued = false;
    normal_proc();
}

bool CZavroBiosHI::take_from_EJ(uint8_t& byte) {
    run_queued_command();
    return get_ej_to_fisc(byte);
}

uint8_t CZavroBiosHI::Read_Byte_From_EJ() {
    uint8_t byte = 0;
    take_from_EJ(byte);
    return byte;
}

uint8_t CZavroBiosHI::Result_Read_Byte_From_EJ() { return 0; }

void CZavroBiosHI::EJ_return_to_cmd_mode() {
    uchCommandMode = 0;
    send_EJ_stop();
}

void CZavroBiosHI::send_EJ_stop() {}

// A read command the controller leaves without a reply: it is in error, and
// the link reports it until the next start-up.
void CZavroBiosHI::controller_silent() {
    aLinkError[0] |= LINK_SILENT;
    stWalk.uchAbsent = 1;
}

// ---- Sector reads ----

uint8_t CZavroBiosHI::read_one_ej_sector(uint8_t* buffer) {
    run_queued_command();
    const uint8_t read = read_sector(buffer);
    ++ulDriverReads;
    uint8_t reply = 0;
    const bool replied = get_ej_to_fisc(reply);
    const bool ready = replied && (reply == reply::SECTOR_READY || reply == reply::SECTOR_READY_END);
    bReplySeen = bReplySeen || ready;
    if (link_errors() != 0 || read != 0 || !ready) return readresult::FAILED;
    return reply == reply::SECTOR_READY ? readresult::READ : readresult::END;
}

// A second try follows a reply other than 129 or 130 (131 comes before the
// controller's own retry). A command that never gets 129 or 130 leaves the
// link silent: the controller is in error.
uint8_t CZavroBiosHI::Read_EJ_Sector(uint8_t* buffer) {
    uchLinkState = 0;
    const bool commanded = bCommandQueued;
    const uint32_t sector = ulCurrentSector;
    bReplySeen = false;
    uint8_t result = read_one_ej_sector(buffer);
    if (result == readresult::FAILED && link_errors() == 0) {
        set_random_sector(sector);
        result = read_one_ej_sector(buffer);
    }
    if (commanded && !bReplySeen) controller_silent();
    uchLinkState = LINK_IDLE;
    return result;
}

uint8_t CZavroBiosHI::CF_Read_Random(uint32_t sector, uint8_t* buffer) {
    EJ_return_to_cmd_mode();
    if (aLinkError[1] != 0) return readresult::FAILED;
    set_random_sector(sector);
    if (Sending_EJ_Command(command::RANDOM_SECTOR) != 0) return readresult::FAILED;
    const uint8_t result = Read_EJ_Sector(buffer);
    uchCommandMode = 0;
    return result;
}

uint8_t CZavroBiosHI::get_sector(uint8_t sectorKind, uint8_t argument) {
    if (sectorKind == kind::NEXT) return read_next_sector();
    const tKindRow* row = find_kind(sectorKind);
    if (row == nullptr) return readresult::FAILED;
    EJ_return_to_cmd_mode();
    if (Sending_EJ_Command(row->uchCommand) != 0) return readresult::FAILED;
    if (row->bArgument) Sending_EJ_Char(argument);
    uint32_t number = 0;
    for (uint8_t i = 0; i < row->uchDataBytes; ++i) number |= static_cast<uint32_t>(Read_Byte_From_EJ()) << (8 * i);
    if (row->eTarget == KindTarget::HEAD_SECTOR) uiHeadSector = static_cast<uint16_t>(number);
    if (row->eTarget == KindTarget::RECORD_SECTOR) ulRecordSector = number;
    uchSectorKind = sectorKind;
    const uint8_t result = Read_EJ_Sector(aDriverSector);
    uchCommandMode = 0;
    return result;
}

// Kind 19: the next sector of what the driver last positioned. In a file's
// chain the sector that the last read named as its successor (no command is
// sent; the header tells the chain's end); in the transaction area the
// neighbouring sector, older after the newest receipt's read and newer after
// the oldest sectors' read.
uint8_t CZavroBiosHI::read_next_sector() {
    if (uchSectorKind == kind::NEWEST || uchSectorKind == kind::OLDEST) {
        const uint32_t sector = uchSectorKind == kind::NEWEST ? ulRecordSector + 1 : ulRecordSector - 1;
        const uint8_t result = CF_Read_Random(sector & SECTOR_NUMBER_MASK, aDriverSector);
        if (result != readresult::FAILED) ulRecordSector = sector & SECTOR_NUMBER_MASK;
        return result;
    }
    uchLinkState = 0;
    const uint8_t read = read_sector(aDriverSector);
    ++ulDriverReads;
    uchLinkState = LINK_IDLE;
    uchCommandMode = 0;
    if (read != 0) return readresult::FAILED;
    const bool last = (aDriverSector[0] & HEADER_LAST) != 0 || (aDriverSector[0] | aDriverSector[1]) == 0;
    return last ? readresult::END : readresult::READ;
}

// ---- Record writes ----

// The reply of a record write: 134 (and for 81 the chain front into the head
// sector), then the final reply.
uint8_t CZavroBiosHI::write_reply(bool boundary) {
    // What the write changes is read afresh.
    bOlderValid = false;
    uint8_t reply = 0;
    if (!take_from_EJ(reply)) return 2;
    if (reply == reply::RECORD_RECEIVED) {
        if (boundary) {
            const uint8_t low = Read_Byte_From_EJ();
            uiHeadSector = static_cast<uint16_t>(low | (Read_Byte_From_EJ() << 8));
        }
        if (!take_from_EJ(reply)) return 2;
    }
    if (reply == reply::WRITE_DONE) return 0;
    if (reply == reply::WRITE_DONE_FULL) {
        if (boundary) return 3;
        uchJournalFull = JOURNAL_FULL_SPACE;
        return 0;
    }
    if (reply == ERROR_LENGTH_MISMATCH || reply == ERROR_RECEIVE) return reply;
    return 2;
}

uint8_t CZavroBiosHI::CF_Write_Boundary(const uint8_t* data, uint8_t argument, uint8_t count) {
    EJ_return_to_cmd_mode();
    if (Sending_EJ_Command(command::BOUNDARY) != 0) return link_errors();
    Sending_EJ_Char(argument);
    Sending_EJ_Char(count);
    for (uint16_t i = 0; i < count; ++i)
        if (Sending_EJ_Char(data[i]) != 0) return uchJournalFull == 0 && link_errors() != 0 ? link_errors() : 2;
    return write_reply(true);
}

uint8_t CZavroBiosHI::CF_Write(uint8_t code, uint16_t length, uint16_t argument, const uint8_t* data) {
    EJ_return_to_cmd_mode();
    if (aLinkError[1] != 0) return aLinkError[1];
    return CF_Write_with_error(code, length, argument, data);
}

// The command, the argument byte of 82, the length (one byte for the files
// of one-byte lengths; a transaction record counts the running length that
// ends it), the bytes, and for a transaction record the running length.
uint8_t CZavroBiosHI::CF_Write_with_error(uint8_t code, uint16_t length, uint16_t argument, const uint8_t* data) {
    if (link_errors() != 0) return link_errors();
    if (Sending_EJ_Command(code) != 0) return link_errors();
    const bool transaction = transaction_command(code);
    if (code == command::APPEND_BY_NUMBER) Sending_EJ_Char(static_cast<uint8_t>(argument));
    const uint16_t sent = static_cast<uint16_t>(transaction ? length + 2 : length);
    Sending_EJ_Char(static_cast<uint8_t>(sent));
    if (!one_byte_length_command(code)) Sending_EJ_Char(static_cast<uint8_t>(sent >> 8));
    for (uint16_t i = 0; i < length; ++i)
        if (Sending_EJ_Char(data[i]) != 0) return 2;
    if (transaction) {
        Sending_EJ_Char(static_cast<uint8_t>(argument));
        Sending_EJ_Char(static_cast<uint8_t>(argument >> 8));
    }
    return write_reply(false);
}

// The head sector of a file read by sector kind: file n of the string
// store, or the file of the kind's read command (3..9 head files 256..262).
uint16_t CZavroBiosHI::file_head_of(uint8_t sectorKind, uint8_t argument) {
    const tKindRow* row = find_kind(sectorKind);
    if (row == nullptr || row->eTarget == KindTarget::RECORD_SECTOR) return 0;
    if (row->bArgument) return static_cast<uint16_t>(FILE_HEAD_BASE + argument);
    return static_cast<uint16_t>(FILE_HEAD_BASE + FIRST_NUMBERED_FILE + row->uchCommand - command::FILE_256);
}

uint8_t CZavroBiosHI::write_command_of(uint8_t sectorKind) {
    const tKindRow* row = find_kind(sectorKind);
    if (row == nullptr || row->eTarget == KindTarget::RECORD_SECTOR) return command::APPEND_256;
    return static_cast<uint8_t>(row->uchCommand + WRITE_COMMAND_OFFSET);
}

// ---- Stubs of the board's lines and identification ----

uint8_t CZavroBiosHI::get_EJ_pattern() {
    for (uint8_t expected : TEST_PATTERN)
        if (Read_Byte_From_EJ_for_pattern() != expected) return 1;
    return 0;
}

uint8_t CZavroBiosHI::sub_get_CF_ID(uint8_t*) { return 0; }
uint8_t CZavroBiosHI::send_EJ_virtual_cmd() { return 0; }
uint8_t CZavroBiosHI::sending_EJ_rd_result() { return 0; }
uint8_t CZavroBiosHI::Read_Byte_From_EJ_For_Format() { return 0; }
uint8_t CZavroBiosHI::Read_Byte_From_EJ_for_pattern() { return 0; }
uint8_t CZavroBiosHI::wait_EJREQ_rising() { return 0; }
uint8_t CZavroBiosHI::read_error_from_EJ() { return 0; }
uint8_t CZavroBiosHI::EJ_error_check() { return 0; }
void CZavroBiosHI::ram_run() {}

// Command 77 is not in the controller's table: the two reply bytes do not come.
uint16_t CZavroBiosHI::get_sector_num() {
    EJ_return_to_cmd_mode();
    if (Sending_EJ_Command(SECTOR_NUMBER_COMMAND) != 0) return 0;
    wait(SECTOR_NUMBER_BUSY_COUNT);
    const uint8_t low = Read_Byte_From_EJ();
    return static_cast<uint16_t>(low | (Read_Byte_From_EJ() << 8));
}
