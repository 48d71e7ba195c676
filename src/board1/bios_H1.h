// The first-generation journal board: a CompactFlash card behind its own
// journal controller, run over a journal image file. Both firmwares of the
// board are operations of the one object CZavroBiosHI; this header gives the
// card access with its sector CRC, the link between the two firmwares, and
// the journal controller (start-up, read commands, write commands).
//
// Contract:
// - The image is the caller's file of 528-byte sector slots. It is opened
//   read-only, on the first sector access after NAND_SetMFDFile_H1, and never
//   written: every sector the controller writes (the start-up rewrites
//   sectors 2 to 7) goes into a private overlay that lives until the image is
//   released or another path is set (an erased sector reads 0xFF there). A
//   missing, unreadable or irregular file is the "no image" state: the
//   start-up ends with controller error 6 and every sector access fails.
// - The link carries bytes both ways through two queues: the fiscal side puts
//   a command byte and its argument, length and record bytes with
//   put_fisc_to_ej and runs normal_proc; the controller answers with its data
//   and reply bytes, which the fiscal side takes with get_ej_to_fisc.
//   normal_proc drops the answers of an earlier command that were not taken
//   and the bytes its own command did not use.
//   Bytes on the way back, per command:
//     1, 14, 15          reply (129 sector ready, 130 ready and end reached;
//                        131 before a retry)
//     2, 3               head sector low, middle; reply
//     4..9               reply
//     11, 13             sector low, middle, high; reply
//     32                 free sectors low, middle, high; card sectors low,
//                        middle, high
//     35                 '0', '0', '.', '1' ("1.00" last character first)
//     81..89, 91, 92, 94 134 record received; for 81 the chain front low,
//                        middle; 132 done or 136 done and the card is full;
//                        7 length mismatch or 18 receive error instead
//   With a controller error code set a command gives no reply byte; a write
//   on a full card, or with a controller error code set, is not run.
//   Record writes send after the command byte (and the argument byte of 81
//   and 82): for files 0..255, 259 and 260 one length byte, for the others
//   two (low, high), then the record's bytes; a transaction record (91, 92,
//   94) ends in the fiscal side's running length of the receipt (low byte,
//   then bits 8-13 plus 0x40).
// - Sector numbers are 24-bit values; image offsets are 64-bit.
// - Single-threaded: the fiscal side runs the controller by direct call.
#pragma once

#include <cstdint>
#include <vector>

#include "board1/card_image.h"
#include "board1/cf_layout.h"
#include "board1/link_queue.h"

class CZavroBiosHI {
public:
    CZavroBiosHI();
    CZavroBiosHI(const CZavroBiosHI&) = delete;
    CZavroBiosHI& operator=(const CZavroBiosHI&) = delete;

    static constexpr uint16_t IMAGE_PATH_MAX = 1024;

    // ---- Image binding ----

    // Closes the image in use (dropping what was written over it) and takes
    // the new path, cut to 1,024 characters; the image opens on first use.
    void NAND_SetMFDFile_H1(const char* path);
    // Opens the image path read-only when no image is open.
    void verifyMFDFile();
    // Closes the image and drops what was written over it; the path stays.
    void release_image();

    // ---- Current sector number ----

    void set_random_sector(uint32_t sector);
    void sect_num_inc();   // 0xFFFFFF steps to 0
    void sect_num_dec();   // 0 stays 0
    // Subtracts n; a number below n stays as it is.
    void sect_num_minus_int(uint16_t n);
    // (middle, low) less n as a 16-bit difference, borrowing once from the high byte.
    void sect_num_minus_long(uint32_t n);
    // 1 when sector a is below sector b.
    static uint8_t sect_num_comp(uint32_t a, uint32_t b);
    uint32_t current_sector() const { return ulCurrentSector; }

    // ---- Controller sector access (0 done, 1 failed after a retry) ----

    uint8_t sector_rd_LBA();
    uint8_t sector_rd2_LBA();
    uint8_t sector_wr_LBA(uint8_t check);
    uint8_t sector_eras_LBA(uint8_t check);
    uint8_t sub_sector_rd_LBA();
    uint8_t sub_sector_rd2_LBA();
    uint8_t sub_sector_wr_LBA();
    uint8_t sub_sector_eras_LBA();
    // Data byte n (0..511) of the sector buffer.
    uint8_t get_sect_byte(uint16_t n) const;
    void memory_clear();
    // The card's format command; 1 when the card accepted it.
    uint8_t format_sector(uint8_t count);
    void crc_cal();
    void status_crc_cal();
    uint8_t crc_low() const { return static_cast<uint8_t>(uiCrcLow); }
    uint8_t crc_high() const { return static_cast<uint8_t>(uiCrcHigh); }

    // ---- The fiscal side's direct read ----

    // Reads the current sector into the 512-byte buffer and moves the
    // current sector number to the successor its first two bytes name (the
    // high byte stays). 0 when read; 1 with no image (buffer and number
    // unchanged) or when the image ends inside the sector (buffer cleared to
    // 0, number unchanged).
    uint8_t read_sector(uint8_t* buffer);

    // ---- Link ----

    // Controller side.
    void ej_to_fisc(uint8_t byte);
    bool fisc_to_ej(uint8_t& variable);   // false (and 0) when nothing was sent
    void ej_to_fisc_start();
    void sub_ej_to_fisc(uint8_t byte);
    void ej_to_fisc_end();
    // Fiscal side.
    bool put_fisc_to_ej(uint8_t byte);    // false when the link is full
    bool get_ej_to_fisc(uint8_t& variable);

    // ---- Stubs standing for the card's registers and the board's lines ----

    uint8_t check_CF_error();
    uint8_t send_com_to_CF_LBA(uint8_t command);  // 1 accepted, 0 with no card
    void send_ff_to_sector();
    void RAM_clear();
    void get_val(uint8_t& value);
    void register_wr_2byte(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
    void attr_mem_wr(uint16_t address, uint8_t value);
    void send_addr(uint16_t address);
    void send_addr_attr(uint16_t address);
    void send_val(uint8_t value);
    void JCE_on_out();
    void JCE_off_out();
    void JCE_on_in();
    void JCE_off_in();
    void power_failure_proc();
    void register_wr(uint8_t reg, uint8_t value);
    void register_rd(uint8_t reg, uint8_t& value);
    void sub_register_wr(uint8_t reg, uint8_t value);
    // Stands for a card reset: 0, or 1 when there is no card.
    uint8_t reset_check_CF();
    void CF_unrecovery_err_pro();

    // ---- CRC library ----

    uint8_t CRC_ComputeCRC8(const uint8_t* data, uint16_t length);
    uint8_t CRC_RecomputeCRC8(uint8_t crc, const uint8_t* data, uint16_t length);
    uint16_t CRC_ComputeCRC16(const uint8_t* data, uint16_t length);
    uint16_t CRC_RecomputeCRC16(uint16_t crc, const uint8_t* data, uint16_t length);
    uint32_t CRC_ComputeCRC32(const uint8_t* data, uint16_t length);
    uint32_t CRC_RecomputeCRC32(uint32_t crc, const uint8_t* data, uint16_t length);
    static uint8_t _CalcCRC8(uint8_t crc, uint8_t byte);
    static uint16_t _CalcCRC16(uint16_t crc, uint8_t byte);
    static uint32_t _CalcCRC32(uint32_t crc, uint8_t byte);
    void MakeLookupTableCRC8();
    void MakeLookupTableCRC16();
    void MakeLookupTableCRC32();
    uint8_t CRC_CheckCRC8(uint8_t expected, const uint8_t* data, uint16_t length);
    uint8_t CRC_CheckCRC16(uint16_t expected, const uint8_t* data, uint16_t length);
    uint8_t CRC_CheckCRC32(uint32_t expected, const uint8_t* data, uint16_t length);

    // ---- Journal controller: start-up ----

    void cop8_main();
    void sub_main();
    void init_state();
    void init_vari();
    uint8_t check_CF_format();       // 0 good, 1 bad
    uint8_t check_config_sect();     // 0 good or fresh, 1 bad
    uint8_t check_sect_ff();         // 1 when the first 16 bytes are all 0xFF
    void get_tran_first_sect_num();
    void init_config_sect();
    void init_link_entry_sect();
    void link_entry_wr2();
    void link_entry_wr3();
    void update_link_entry_reset();
    void sub_update_link_entry(uint16_t count, uint8_t mode);
    void search_tran_lst();
    void get_last_receipt_info();

    // ---- Journal controller: commands ----

    void normal_proc();
    void com_rd_LBA();
    void fisc_rd_sect_LBA();
    void get_CF_space();
    void send_firmware_version();
    void send_CF_serial_number();
    uint8_t sub_send_CF_serial_number();   // 0 sent, 1 failed
    uint8_t get_CF_info();
    uint8_t sub_get_CF_info();

    // Stubs of the controller's hardware.
    void SWI();
    void EXT();
    void hard_reset_CF();
    void port_init();
    uint8_t rcv_byte_from_fisc();
    uint8_t rcv_com_from_fisc();
    uint8_t read_fisc_status();
    void ej_status_reg(uint8_t value);
    void send_error_to_fisc(uint8_t code);
    void wait(uint32_t count);

    // ---- Journal controller: write commands ----

    void com_wr_LBA();
    uint8_t rcv_all_from_fisc(uint16_t length);          // 0 received, 1 failed
    uint16_t temp_wr_shrt(uint16_t length, uint16_t position);  // sectors written, 0 failed
    uint16_t temp_wr_LBA(uint16_t length, uint16_t position);
    // Fill the sector buffer from byte position on with record bytes count
    // and following, from the receive buffer or from the link; position and
    // count move on. 0 done, 1 the link ran dry.
    uint8_t rcv_app_shrt(uint16_t& position, uint16_t& count, uint16_t length);
    uint8_t rcv_app(uint16_t& position, uint16_t& count, uint16_t length);
    // Header of a full temporary transaction sector in which a receipt begins.
    void add_rcpt_len_offset(uint16_t offset, bool newest);
    void receive_err_proc(uint16_t count);
    void status_wr(uint16_t count, uint8_t sectorFlags);
    void perm_wr(uint16_t count);
    void update_sect_num();
    uint8_t search_file_last_sect();   // 0 found, 1 not
    uint8_t check_CF_full();           // 1 full (write block set), 0 not
    void update_link_entry_nom();

    // ---- Controller state, as the fiscal side's tests and tools see it ----

    uint8_t controller_error() const { return uchControllerError; }
    uint32_t chain_front() const { return ulChainFront; }
    uint32_t transaction_front() const { return ulTranFront; }
    uint32_t area_start() const { return ulAreaStart; }
    uint32_t card_last_sector() const { return ulCardLastSector; }
    uint32_t continuation_sector() const { return ulContinuation; }
    uint32_t write_target() const { return ulWriteTarget; }
    uint32_t write_start() const { return ulWriteStart; }
    uint16_t command_flags() const { return uiCommandFlags; }
    uint8_t dispatch_state() const { return uchDispatchState; }
    uint8_t sector_flags() const { return uchSectorFlags; }
    uint8_t receive_flags() const { return uchReceiveFlags; }
    uint8_t read_kind() const { return uchReadKind; }
    bool receipt_open() const { return (uchReceiptFlags & RECEIPT_OPEN) != 0; }
    uint16_t receipt_length() const { return uiReceiptLength; }
    uint16_t receipt_offset() const { return uiReceiptOffset; }
    bool full_sector() const { return uchFullSectorFlag != 0; }
    bool write_block() const { return uchWriteBlock != 0; }
    uint16_t sectors_written() const { return uiSectorsWritten; }
    uint16_t write_position() const { return uiWritePosition; }

private:
    // One row of the controller's command table.
    struct tCommandRow {
        uint8_t code;
        uint16_t commandFlags;
        uint8_t readKind;
        bool argument;           // an argument byte follows the command
        uint8_t receiptStep;     // receive-flag bit of a transaction record
        void (CZavroBiosHI::*action)();
    };
    static const tCommandRow aCommandTable[];
    static const tCommandRow* find_command(uint8_t code);

    // Command flags.
    static constexpr uint16_t CMD_BY_NUMBER = 0x8000;
    static constexpr uint16_t CMD_FILE_BITS = 0x7F80;   // files 256..263, highest first
    static constexpr uint16_t CMD_TRANSACTION = 0x40;
    static constexpr uint16_t CMD_FILE = 0x20;
    static constexpr uint16_t CMD_RANDOM = 0x10;
    static constexpr uint16_t CMD_LAST_SECTOR = 0x04;
    static constexpr uint16_t CMD_BOUNDARY = 0x02;
    // Read kinds.
    static constexpr uint8_t READ_NEWEST = 0x80;
    static constexpr uint8_t READ_OLDEST = 0x40;
    static constexpr uint8_t READ_BACK = 0x20;
    static constexpr uint8_t READ_FORWARD = 0x10;
    // Dispatch state.
    static constexpr uint8_t DISPATCH_RUNNING = 0x80;
    static constexpr uint8_t DISPATCH_READ = 0x40;
    static constexpr uint8_t DISPATCH_MISMATCH = 0x10;
    static constexpr uint8_t DISPATCH_SHORT = 0x08;
    static constexpr uint8_t DISPATCH_RECEIVE_ERROR = 0x02;
    // Sector flags.
    static constexpr uint8_t SECTOR_END = 0x01;
    static constexpr uint8_t SECTOR_NEXT = 0x04;
    static constexpr uint8_t SECTOR_EMPTY_AREA = 0x08;
    static constexpr uint8_t SECTOR_PARTIAL = 0x20;
    static constexpr uint8_t SECTOR_FULL = 0x40;
    static constexpr uint8_t SECTOR_BLANK_FILE = 0xFF;
    // Receive flags.
    static constexpr uint8_t RECEIVE_FAILED = 0x01;
    static constexpr uint8_t RECEIVE_RECEIPT_MARK = 0x02;
    static constexpr uint8_t RECEIVE_ENDS = 0x04;
    static constexpr uint8_t RECEIVE_STARTS = 0x40;
    static constexpr uint8_t RECEIVE_GOES_ON = 0x80;
    static constexpr uint8_t RECEIVE_FRAMING = RECEIVE_STARTS | RECEIVE_GOES_ON | RECEIVE_ENDS;
    // Receipt flags.
    static constexpr uint8_t RECEIPT_OPEN = 0x80;
    static constexpr uint8_t RECEIPT_CHAIN_GREW = 0x40;

    // Modes of the chain walks over a link-entry sector.
    static constexpr uint8_t LINK_MODE_MAXIMUM = 0;   // note the highest sector reached
    static constexpr uint8_t LINK_MODE_ENTRIES = 1;   // move the entries to the chain ends
    static constexpr uint8_t LINK_MODE_BOTH = 2;

    static constexpr uint16_t SHORT_WRITE_MAX = 128;
    static constexpr uint16_t RECORD_MAX = 16383;
    static constexpr uint16_t CRC_LIST_PAIRS = (board1::CRC_POS - board1::STATUS_CRC_LIST) / 2;

    // A receipt-start mark of a transaction sector: where the receipt begins.
    struct tReceiptMark {
        bool present;
        uint16_t offset;
    };

    // Card and sector buffer.
    bool card_present();
    uint8_t run_sector_op(uint8_t (CZavroBiosHI::*attempt)(), uint8_t check);
    void set_card_error();
    void put_sect_byte(uint16_t n, uint8_t value);
    void read_sector_bytes(uint8_t* out) const;
    void load_sector_bytes(const uint8_t* bytes);
    // 3-byte sector numbers in the sector buffer: high first, or low first.
    uint32_t get_sector_hml(uint16_t at) const;
    void put_sector_hml(uint16_t at, uint32_t sector);
    uint32_t get_sector_lmh(uint16_t at) const;
    static uint32_t minus_long(uint32_t sector, uint32_t n);
    static uint32_t sector_after(uint32_t sector, uint32_t n);
    static uint32_t sector_before(uint32_t sector, uint32_t n);
    // Reads the sector's header into bytes 0-1; false when it failed.
    bool read_header(uint32_t sector);
    bool header_blank() const;
    uint16_t header_offset() const;   // bit 0 of byte 0 and byte 1
    void send_sector_number(uint32_t sector, uint8_t bytes);

    // Start-up.
    uint8_t run_check_twice(uint8_t (CZavroBiosHI::*check)());
    uint8_t sector_crc_good();
    void link_entry_wr(uint32_t copySector);
    void build_status_sector(uint8_t kind, uint8_t count, uint8_t nextSector, uint16_t pairs);
    void refresh_high_link_sector();
    void read_sector_into_buffer(uint32_t sector);
    // What the chain walks of one pass have found: the end of the chain
    // through each chain sector (end + 1; 0 unknown) and the walk that last
    // passed the sector, so that no chain sector is walked twice in a pass.
    struct tChainMemo {
        std::vector<uint32_t> end;
        std::vector<uint16_t> walk;
        std::vector<uint32_t> path;
        uint16_t current = 0;
        tChainMemo();
    };
    // Follows a chain from the current sector to its last sector through the
    // headers, leaving the current sector number there; true when it moved.
    // complete is false when the walk met a cycle, its bound (the image's
    // sector count) or a failed read.
    bool follow_chain(tChainMemo& memo, bool& complete);
    uint32_t walk_bound() const;
    void closed_receipt();
    void find_open_receipt_start(uint16_t position);

    // Commands.
    void clear_command_state();
    void random_sector_case();
    void set_receipt_step(uint8_t step);
    uint8_t identify_card(uint8_t* bytes);
    uint8_t retry_identify(uint8_t (CZavroBiosHI::*attempt)());
    void position_file_head();
    void position_transaction();
    uint16_t file_of_flags() const;
    void finish_transaction_read();

    // Writes.
    bool one_byte_length_file() const;
    bool receive_record_length(bool transaction);
    void prepare_trailer();
    bool record_byte_from_link(uint16_t index, uint8_t& byte);
    bool stated_length_matches();
    void receive_error();
    bool find_transaction_target();
    void take_transaction_target(uint32_t sector, uint16_t position, tReceiptMark mark);
    tReceiptMark header_mark() const;
    tReceiptMark held_mark() const;
    uint16_t lay_record(uint16_t length, uint16_t position);
    void set_temporary_header(bool last, uint16_t end, tReceiptMark mark);
    void commit_file_sectors(uint16_t count);
    void commit_transaction_sectors(uint16_t count);
    uint32_t new_transaction_front(uint16_t count) const;
    uint32_t temporary_sector(uint16_t index) const;
    void finish_receipt();

    // Image.
    char szImagePath[IMAGE_PATH_MAX + 1] = {};
    CCardImage clsImage;

    // Card access (cf_bios).
    uint8_t aSectorBuffer[board1::SECTOR_ROWS][board1::ROW_STRIDE] = {};
    uint32_t ulCurrentSector = 0;
    uint32_t uiCrcLow = 0;
    uint32_t uiCrcHigh = 0;
    uint32_t uiCFStatus = 0;
    uint8_t uchControllerError = 0;
    CLinkQueue clsToController;
    CLinkQueue clsToFiscal;

    // CRC tables.
    uint8_t aCrc8Table[256] = {};
    uint16_t aCrc16Table[256] = {};
    uint32_t aCrc32Table[256] = {};
    bool bCrc8Ready = false;
    bool bCrc16Ready = false;
    bool bCrc32Ready = false;

    // Controller.
    uint8_t uchCommandCode = 0;
    uint16_t uiCommandFlags = 0;
    uint8_t uchReceiveFlags = 0;
    uint8_t uchDispatchState = 0;
    uint8_t uchSectorFlags = 0;
    uint8_t uchReadKind = 0;
    uint32_t ulWriteTarget = 0;
    uint32_t ulWriteStart = 0;
    uint32_t ulTranFront = 0;
    uint32_t ulChainFront = 0;
    uint16_t uiLinkEntryMax = 0;
    uint32_t ulCardLastSector = 0;
    uint32_t ulAreaStart = 0;
    uint32_t ulContinuation = 0;
    uint8_t uchArgument = 0;
    uint16_t uiSectorsWritten = 0;
    uint16_t uiTranSinceRefresh = 0;
    uint8_t uchReceiptFlags = 0;
    uint16_t uiReceiptLength = 0;
    uint16_t uiReceiptLengthCheck = 0;
    uint16_t uiStatedLength = 0;
    uint16_t uiReceiptOffset = 0;
    uint8_t uchFullSectorFlag = 0;
    uint8_t aCrcList[2 * CRC_LIST_PAIRS] = {};
    uint32_t aReceiveBuffer[SHORT_WRITE_MAX] = {};
    uint8_t uchWriteBlock = 0;
    uint8_t uchPowerFailure = 0;
    uint8_t uchLastHeaderByte = 0;

    // The record of the write command running.
    uint16_t uiRecordLength = 0;      // as the fiscal side gave it
    uint16_t uiLengthField = 0;       // bytes of the length field in front (0, 1, 2)
    uint16_t uiWritePosition = 0;
    bool bShortWrite = false;
    uint8_t aTrailer[2] = {};         // the trailer the controller writes
    uint8_t aStated[2] = {};          // the running length the fiscal side sent
    tReceiptMark stTargetMark = {false, 0};   // of the sector the record goes into
    tReceiptMark stNewestMark = {false, 0};   // of the newest sector it wrote
    bool bNewestFull = false;
};
