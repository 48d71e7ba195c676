// The first-generation journal board: a CompactFlash card behind its own
// journal controller, run over a journal image file. Both firmwares of the
// board are operations of the one object CZavroBiosHI; this header gives the
// card access with its sector CRC, the link between the two firmwares, the
// journal controller (start-up, read commands, write commands), the fiscal
// side's driver (template cache, data blocks, string store, receipts), the
// record templates, the record walk with its board-1 journal API (*_H1) and
// the receipt search.
//
// Contract:
// - The image is the caller's file of 528-byte sector slots. It is opened
//   read-only, on the first sector access after NAND_SetMFDFile_H1, and never
//   written: every sector the controller writes (the start-up rewrites
//   sectors 2 to 7, and the record writes of the fiscal side) goes into a
//   private overlay that lives until the image is released or another path
//   is set (an erased sector reads 0xFF there). A missing, unreadable or
//   irregular file is the "no image" state: the start-up ends with
//   controller error 6 and every sector access fails.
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
// - The fiscal side queues a command with Sending_EJ_Command and its
//   argument and record bytes with Sending_EJ_Char; the controller runs the
//   command when the fiscal side first waits for its answer (a reply byte or
//   the positioned sector). A read command that gets no reply (the
//   controller is in error) sets the first link error byte; from then on,
//   until the next start-up, the fiscal side's operations answer 128 | the
//   link error bytes.
// - Results are byte codes as each operation states; buffers are the
//   caller's and are written only within the size the caller gives (the
//   template buffers are 256 bytes, the block-data readers take a 16,384-byte
//   buffer unless a length is given).
// - Sector numbers are 24-bit values; image offsets are 64-bit.
// - Single-threaded: the fiscal side runs the controller by direct call.
#pragma once

#include <cstdint>
#include <vector>

#include "board1/card_image.h"
#include "board1/cf_layout.h"
#include "board1/ej_layout.h"
#include "board1/ej_state.h"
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

    // ---- Fiscal side: access to the journal controller (ejaccess) ----

    // The controller's start-up; 0.
    uint8_t reset_EJ();
    uint8_t Sending_EJ_Init();
    // The board's start-up for the journal reader (also its close step):
    // the controller's start-up, then the driver's. 0, or the link error byte.
    uint8_t sub_journal_erase();
    // Queue a command byte (the controller runs it when its answer is first
    // awaited) and the bytes that follow it; 0, or the link error byte.
    uint8_t Sending_EJ_Command(uint8_t code);
    uint8_t Sending_EJ_Char(uint8_t byte);
    // The next byte the controller sent (0 when none).
    uint8_t Read_Byte_From_EJ();
    uint8_t Result_Read_Byte_From_EJ();
    void EJ_return_to_cmd_mode();
    void send_EJ_stop();
    // Sector reads into a 512-byte buffer: 0 read, 2 read and end reached, 1 failed.
    uint8_t CF_Read_Random(uint32_t sector, uint8_t* buffer);
    uint8_t Read_EJ_Sector(uint8_t* buffer);
    uint8_t read_one_ej_sector(uint8_t* buffer);
    // Positions by sector kind (board1::kind) and reads into the driver
    // sector buffer: 0, 2, or 1 for a failure or a kind not in the table.
    uint8_t get_sector(uint8_t kind, uint8_t argument);
    // Appends to a string bucket with command 81; the head sector takes the
    // chain front the controller reports. 0 done, 3 done and the card full, 2 otherwise.
    uint8_t CF_Write_Boundary(const uint8_t* data, uint8_t argument, uint8_t count);
    // A record write: 0 done (the journal-full byte 2 when the card is now
    // full), the controller's error (7, 18), or 2 when no answer came.
    uint8_t CF_Write(uint8_t command, uint16_t length, uint16_t argument, const uint8_t* data);
    uint8_t CF_Write_with_error(uint8_t command, uint16_t length, uint16_t argument, const uint8_t* data);
    uint8_t get_EJ_pattern();   // 0 when the test pattern came back
    uint8_t sub_get_CF_ID(uint8_t* buffer);
    uint8_t send_EJ_virtual_cmd();
    uint8_t sending_EJ_rd_result();
    uint8_t Read_Byte_From_EJ_For_Format();
    uint8_t Read_Byte_From_EJ_for_pattern();
    uint8_t wait_EJREQ_rising();
    uint8_t read_error_from_EJ();
    uint8_t EJ_error_check();
    void ram_run();

    // ---- Fiscal side: driver start-up, sending, templates (ejmain) ----

    uint8_t EJ_handshaking_load_default();
    // One try of a record send, by kind (0 transaction records, 1 string
    // store, 2..7 template files, other data blocks) and mode.
    uint8_t Send_Data_To_EJ(const uint8_t* data, uint16_t length, uint8_t kind, uint8_t mode, bool retry);
    // Up to two tries, the results mapped by the retry table: 0 done, 2
    // journal full, 0x80 | an error, 0x81 a failure.
    uint8_t sending_data_to_EJ(const uint8_t* data, uint16_t length, uint8_t kind, uint8_t mode);
    uint8_t send_boundry_str_to_EJ(const uint8_t* data, uint16_t length, uint8_t bucket);
    // What the retry table does with the result of one try.
    enum class RetryStep : uint8_t { DONE, FAILED_WITH_RESULT, JOURNAL_FULL, AGAIN, RESTART_AGAIN, FULL_CLEAR_LINK, FAILED };
    static RetryStep retry_step(uint8_t result);
    void Detail_Template_Load();
    // Template record n (1-based) of the template file of a sector kind into
    // the 256-byte buffer: its ordinal, or 0.
    uint16_t get_template(uint8_t kind, uint16_t n, uint8_t* buffer);
    // Walk a template file record by record: the ordinal (0 at the end) and
    // the record's length.
    uint16_t get_first_template(uint8_t kind, uint8_t* buffer, uint16_t& length);
    uint16_t get_next_template(uint8_t* buffer, uint16_t& length);

    // ---- Fiscal side: data blocks and the string store ----

    // Walk file 256 block by block: the block's number (0 at the end) and its
    // length; the first copies the whole block (16,384-byte buffer), the next
    // at most the length passed in.
    uint16_t get_first_block_data(uint8_t* buffer, uint16_t& length);
    uint16_t get_next_block_data(uint8_t* buffer, uint16_t& length);
    // The block whose length field lies at that place: 0 read (at most length bytes), 1 not.
    uint8_t get_this_data_block(uint16_t sector, uint16_t position, uint8_t* buffer, uint16_t length);
    // 1 when the search ran: number of an equal block (0 when none) and, when
    // none, the count of blocks in the file; 0 when a read failed.
    uint8_t search_block(const uint8_t* data, uint16_t length, uint16_t& number, uint16_t& count);
    // The number of an equal block, or of the block added; 0 on failure.
    uint16_t search_block_add_new(const uint8_t* data, uint16_t length);
    uint16_t search_index_infor(const uint8_t* data, uint16_t length);
    // Block number through its index entry: the entry's length, or 0.
    uint16_t try_search_index(uint8_t* buffer, uint16_t number, uint16_t length);
    // Block number, cut to the room given: 1 cut, 2 fit, 0 no such block;
    // length in: the room, out: the block's length.
    uint8_t get_block_data(uint8_t* buffer, uint16_t number, uint16_t& length);
    void create_block_data_index();
    void updating_block_data_index();
    // Finds the text in its bucket or adds it: 0 with the string position
    // and head sector naming its place, 1 on failure.
    uint8_t search_str_add_new(const uint8_t* text, uint8_t length);
    // 1 when the string stored at that place (its length byte) equals the text.
    uint8_t compare_this_string(uint16_t sector, uint16_t position, const uint8_t* text, uint8_t length);

    // ---- Fiscal side: receipts of the transaction area ----

    // Kind 12: the newest receipt into the block buffer; kind 13: the oldest
    // sectors, their transaction index and the oldest receipt. The receipt's
    // length, or 0.
    uint16_t read_top_bottom_receipt(uint8_t kind);
    // Indexes the receipts of the sector copies 0..count; the entry count.
    uint16_t make_trans_index(uint16_t count);
    void copy_to_buffer(uint8_t* buffer);

    // ---- Record templates (fields) ----

    uint8_t compare_template_without_ID(const uint8_t* a, const uint8_t* b) const;
    uint8_t sub_register_template(const uint8_t* tmpl, uint8_t type);
    uint8_t sub_register_template_alt(const uint8_t* tmpl, uint8_t type, uint16_t& id);
    uint8_t sub_select_template(uint16_t id, uint8_t type);
    uint8_t sub_get_registered_template(uint8_t* buffer, uint8_t type, uint16_t id);
    uint8_t sub_get_record_type(const uint8_t* tmpl, uint8_t type, uint16_t& id);
    uint8_t sub_num_registered_templates(uint8_t type, uint16_t& count);
    uint8_t sub_compress_data_structure(const uint8_t* values, uint8_t last);
    static void get_template_num_type(uint16_t& ordinal, uint8_t& type, const uint8_t* prefix);
    static uint16_t get_struct_len(const uint8_t* tmpl);
    uint16_t get_curr_struct_len(const uint8_t* tmpl) const;
    static uint8_t StrComp(const uint8_t* a, const uint8_t* b, uint16_t length);
    uint8_t compare_previous(const uint8_t* value, uint16_t offset, uint8_t fieldType, uint16_t length);

    // ---- Record walk (zip) ----

    uint8_t check_EJ() const;
    void sub_reset_to_first_record();
    void sub_reset_to_last_record();
    uint8_t sub_get_next_record_type(uint16_t& id, uint8_t& type);
    uint8_t sub_get_next_record_template(uint8_t* buffer, uint16_t& id, uint8_t& type);
    uint8_t sub_retrieve_next_record(uint8_t* buffer, uint16_t size);
    uint8_t sub_goto_next_record();
    uint8_t sub_scan_to_prev_transaction();
    uint16_t get_older_receipt();
    uint16_t receipt_data_adjust();
    uint16_t get_newer_receipt();
    uint16_t get_this_receipt(uint16_t entry);
    uint8_t load_data_into_buf(uint16_t& last);
    uint8_t fill_data_into_struct();
    uint8_t find_no_dependency();
    uint8_t fill_data_until_current();
    uint8_t mini_retrieve_next_record();
    uint8_t sub_query_data_block(const uint8_t* data, uint16_t length, uint16_t* number);
    uint8_t sub_compress_data_block(const uint8_t* data, uint16_t length, uint8_t kind, uint16_t& number);
    uint8_t sub_decompress_data_block(uint16_t number, uint8_t* buffer, uint16_t size, uint16_t& length);
    void sub_journal_size(uint32_t& total, uint32_t& free);
    void sub_journal_version(uint8_t* buffer);
    uint8_t sub_is_EJ_present();
    uint8_t sub_journal_status(uint8_t mode);
    uint16_t get_sector_num();

    // ---- Receipt search ----

    // What a halving pass of the receipt search leaves to do.
    enum class SearchPass : uint8_t { GO_ON, DETAIL, FOUND, NOT_FOUND };

    uint8_t sub_search_for_record_config(const uint8_t* key, uint16_t mode);
    uint8_t sub_search_for_record(const uint8_t* key);
    uint8_t search_detail_record(const uint8_t* key, uint32_t low, uint32_t high, uint16_t mode);
    static uint8_t compare_key(const uint8_t* key, const uint8_t* recordKey, uint8_t length, uint16_t mode);

    // ---- Board-1 journal API ----
    // Each operation forwards to its sub_* operation. Results:
    //   search_for_record(_config)_H1   0 found, 1 placed on the nearest
    //       document whose key is below the search key, 2 not found
    //   get_next_record_type_H1 (and _template_H1)   0, 1 end of the journal,
    //       2 not placed, 3 no template (the walk goes on with the next receipt)
    //   retrieve_next_record_H1   0, 1 shared part missing, 2 damaged record or
    //       unreadable sector, 3 buffer too small (the walk stays on the record)
    //   goto_next_record_H1   0, 1, 2 as the retrieval
    //   decompress_data_block_H1   0 whole, 1 cut to the buffer (the length
    //       given back is the block's), 2 no such block
    //   any of them: 128 | the link error bytes while the controller is silent.

    uint8_t register_template_H1(const uint8_t* tmpl, uint8_t type);
    uint8_t register_template_alt_H1(const uint8_t* tmpl, uint8_t type, uint16_t& id);
    uint8_t select_template_H1(uint16_t id, uint8_t type);
    uint8_t get_registered_template_H1(uint8_t* buffer, uint8_t type, uint16_t id);
    uint8_t num_registered_templates_H1(uint8_t type, uint16_t& count);
    uint8_t get_record_type_H1(const uint8_t* tmpl, uint8_t type, uint16_t& id);
    uint8_t compress_data_structure_H1(const uint8_t* values, uint8_t last);
    uint8_t search_for_record_H1(const uint8_t* key);
    uint8_t search_for_record_config_H1(const uint8_t* key, uint16_t mode);
    void reset_to_first_record_H1();
    void reset_to_last_record_H1();
    uint8_t get_next_record_type_H1(uint16_t& id, uint8_t& type);
    uint8_t get_next_record_template_H1(uint8_t* buffer, uint16_t& id, uint8_t& type);
    uint8_t retrieve_next_record_H1(uint8_t* buffer, uint16_t size);
    uint8_t goto_next_record_H1();
    uint8_t scan_to_prev_transaction();
    uint8_t query_data_block_H1(const uint8_t* data, uint16_t length, uint16_t* number);
    uint8_t compress_data_block_H1(const uint8_t* data, uint16_t length, uint8_t kind, uint16_t& number);
    uint8_t decompress_data_block_H1(uint16_t number, uint8_t* buffer, uint16_t size, uint16_t& length);
    void journal_size_H1(uint32_t& total, uint32_t& free);
    uint8_t journal_erase_H1();
    uint8_t journal_status_H1(uint8_t mode);
    uint8_t get_CF_ID_H1(uint8_t* buffer);

    // ---- Fiscal-side state, as tests and tools see it ----

    uint8_t journal_full() const { return uchJournalFull; }
    uint8_t link_error(uint8_t n) const { return aLinkError[n & 1]; }
    uint8_t ready_byte() const { return uchReady; }
    uint16_t head_sector() const { return uiHeadSector; }
    uint32_t record_sector() const { return ulRecordSector; }
    uint16_t string_position() const { return uiStringPosition; }
    uint16_t receipt_running_length() const { return uiReceiptRunning; }
    const uint8_t* driver_sector() const { return aDriverSector; }
    const uint8_t* block_buffer() const { return aBlockBuffer; }
    const uint8_t* block_index_entry(uint16_t entry) const { return aBlockIndex + board1::BLOCK_ENTRY_SIZE * entry; }
    uint16_t blocks_added() const { return uiBlockCount; }
    const board1::tChainWalk& chain_walk() const { return stChain; }
    const board1::tTemplateCache& template_cache(uint8_t type) const { return aCache[type % board1::CACHED_TYPES]; }
    uint16_t registered_count(uint8_t type) const { return aRegistered[type % board1::TEMPLATE_TYPES]; }
    const board1::tCurrentTemplate& current_template() const { return stCurrent; }
    const board1::tRecordWalk& record_walk() const { return stWalk; }
    const board1::tTransactionArea& transaction_area() const { return stArea; }
    const uint8_t* repeat_copy(uint8_t type) const { return aRepeat[type == board1::ttype::CLOSING ? 1 : 0]; }
    // Sectors the fiscal side has read (read_sector), since the object was made.
    uint32_t driver_sector_reads() const { return ulDriverReads; }
    // Where the next older receipt's trailer lies, as the sector of the
    // current receipt's first byte and the offset two below that byte.
    uint16_t read_offset() const { return place_offset(stWalk.llPlace); }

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

    // ---- Fiscal side ----

    static constexpr int64_t FIRST_PLACE = -2;    // the place before the oldest receipt
    static constexpr int64_t NO_PLACE = -3;
    static constexpr int64_t FAILED_PLACE = -4;
    // A stored receipt takes at least three bytes with its trailer.
    static constexpr uint16_t INDEX_ENTRIES = board1::COPY_SECTORS * board1::DATA_BYTES / 3;

    enum class RecordForm : uint8_t { ONE_BYTE, TEMPLATE, DATA_BLOCK };
    struct tFieldValue;

    // Access (ejaccess).
    uint8_t link_errors() const;
    uint8_t first_link_error() const;
    void run_queued_command();
    bool take_from_EJ(uint8_t& byte);
    void controller_silent();
    uint8_t read_next_sector();
    uint8_t write_reply(bool boundary);
    static uint8_t write_command_of(uint8_t sectorKind);
    static uint16_t file_head_of(uint8_t sectorKind, uint8_t argument);

    // Start-up and sending (ejmain).
    uint8_t send_with_retries(const uint8_t* data, uint16_t length, uint8_t sectorKind, uint8_t mode, bool boundary);
    void clear_record_state();
    void load_cached_templates(uint8_t type);
    void count_templates(uint8_t type);

    // File walks (ej_chain).
    static RecordForm record_form(uint8_t sectorKind);
    void chain_take_sector(uint16_t sector);
    bool chain_open(uint8_t sectorKind, uint8_t argument);
    bool chain_seek(uint8_t sectorKind, uint16_t sector, uint16_t position);
    bool chain_step();
    bool chain_read(uint8_t* out, uint16_t count);
    bool chain_equals(const uint8_t* data, uint16_t count);
    bool chain_length(RecordForm form, uint16_t& length);

    // Data blocks and strings (ej_blocks, ej_strings).
    static uint8_t block_check(const uint8_t* data, uint16_t length);
    static uint16_t block_entry_of(uint16_t number);
    bool read_block_here(uint8_t* buffer, uint16_t room, uint16_t& length);
    bool block_equals_at(uint16_t sector, uint16_t position, const uint8_t* data, uint16_t length);
    void index_block(uint16_t number, uint16_t length, uint8_t check);
    void index_blocks_from_here();
    uint8_t read_shared_part(const uint8_t* reference, uint8_t* out, uint16_t& length);

    // The transaction area (ej_receipts).
    int64_t area_place(uint32_t sector, int32_t byte) const;
    uint32_t area_sector(int64_t place) const;
    uint32_t place_sector(int64_t place) const;
    uint16_t place_offset(int64_t place) const;
    bool area_header_ok(uint32_t sector, const uint8_t* bytes) const;
    int64_t header_place(uint32_t sector, const uint8_t* bytes) const;
    bool learn_area_start();
    bool locate_newest();
    bool older_copy_sector(uint32_t sector);
    bool read_stream(int64_t at, uint8_t* out, uint16_t count);
    bool read_trailer(int64_t place, uint16_t& length);
    void take_receipt_place(int64_t trailer, uint16_t length);
    bool load_receipt(int64_t trailer, uint16_t length);
    uint16_t read_newest_receipt();
    uint16_t read_oldest_receipt();
    uint8_t read_ahead(int64_t low, uint16_t& last);
    bool copy_from_copies(int64_t at, uint8_t* out, uint16_t count) const;

    // Templates (fields).
    static uint8_t prefix_length(uint8_t lead);
    static uint8_t put_prefix(uint8_t type, uint16_t ordinal, uint8_t* out);
    static uint8_t type_of_kind(uint8_t sectorKind);
    uint8_t registration_match(const uint8_t* tmpl, const uint8_t* stored, bool byLayout, uint16_t* id) const;
    uint8_t register_template(const uint8_t* tmpl, uint8_t type, bool byLayout, uint16_t* id);
    void make_current(uint8_t type, uint16_t ordinal, uint8_t* bytes);
    uint8_t* keep_fetched_template(uint8_t type, uint16_t ordinal);
    uint8_t select_template(uint16_t id, uint8_t type, uint8_t* copy);
    uint8_t* fetch_record_template(uint8_t type, uint16_t ordinal);

    // Records (zip).
    bool pack_fields(const uint8_t* tmpl, const uint8_t* values, uint16_t& length, uint16_t& shared);
    uint8_t store_shared_part(uint16_t shared, uint8_t* reference);
    uint8_t choose_write_mode(uint8_t type, uint16_t length, bool last);
    uint8_t decode_record(tFieldValue* fields, uint16_t& length, bool& damaged);
    void keep_repeat_copy(const tFieldValue* fields);
    bool write_fields(const tFieldValue* fields, uint8_t* out, uint16_t size) const;
    uint8_t take_record(uint8_t* out, uint16_t size, bool moveOn);

    // The walk (ej_walk).
    bool receipt_opens_document() const;
    uint8_t opening_repeat_map() const;
    void move_to_newer_receipt();
    void place_walk();
    void place_on_document();
    bool step_back_to_document();

    // The search (ej_search).
    uint8_t search_key_length() const;
    const uint8_t* receipt_key(uint8_t length);
    void place_found_receipt();
    int64_t find_known_place(uint32_t from, uint32_t bound);
    bool load_older_document();
    uint8_t run_search(const uint8_t* key, uint16_t mode);
    SearchPass halving_pass(const uint8_t* key, uint16_t mode, uint8_t length, uint32_t& low, uint32_t& high,
                            uint8_t& result);

    // Status (ej_api).
    uint32_t read_space_value();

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
    // Fiscal side: the link and the driver's sector.
    uint8_t uchLinkState = board1::LINK_IDLE;
    uint8_t aLinkError[2] = {};
    uint8_t uchJournalFull = 0;
    uint8_t uchCommandMode = 0;
    uint8_t uchReady = 0;
    uint8_t uchSectorKind = 0;          // the kind get_sector last positioned
    bool bCommandQueued = false;
    bool bReplySeen = false;
    uint32_t ulDriverReads = 0;
    uint8_t aDriverSector[board1::SECTOR_SIZE] = {};
    uint16_t uiHeadSector = 0;
    uint32_t ulRecordSector = 0;
    uint16_t uiStringPosition = 0;
    board1::tChainWalk stChain;
    bool bChainFailed = false;

    // Templates.
    board1::tTemplateCache aCache[board1::CACHED_TYPES];
    uint16_t aRegistered[board1::TEMPLATE_TYPES] = {};
    board1::tCurrentTemplate stCurrent;
    uint8_t aScratch[board1::TEMPLATE_SIZE] = {};
    uint8_t aTypeTemplate[board1::TEMPLATE_SIZE] = {};   // the current template of types 4 and 5
    uint8_t uchTypeTemplateType = board1::ttype::NONE;
    uint16_t uiTypeTemplateOrdinal = 0;

    // Data blocks.
    uint8_t aBlockIndex[board1::BLOCK_INDEX_BYTES] = {};
    board1::tBlockIndexState stIndex;
    uint16_t uiBlockCount = 0;

    // Receipts and the transaction index.
    uint8_t aBlockBuffer[board1::BLOCK_BUFFER_SIZE] = {};
    uint8_t aCopies[board1::COPY_SECTORS][board1::SECTOR_SIZE] = {};
    uint32_t ulCopyFirst = 0;
    uint16_t uiCopies = 0;
    int64_t llIndexTop = 0;
    int64_t llIndexLow = 0;
    board1::tTransEntry aIndex[INDEX_ENTRIES + 1];
    board1::tTransactionArea stArea;
    uint8_t aOlderCopy[board1::SECTOR_SIZE] = {};
    uint32_t ulOlderSector = 0;
    bool bOlderValid = false;
    bool bAreaReadFailed = false;
    uint16_t uiReceiptRunning = 0;
    uint16_t uiNewestLength = 0;

    // The record walk and the record writer.
    board1::tRecordWalk stWalk;
    int64_t llRebuildTarget = 0;
    uint8_t aRepeat[2][board1::REPEAT_COPY_SIZE] = {};   // opening and closing records
    bool aRepeatFilled[2] = {};
    uint8_t aRecordBuffer[board1::WRITER_RECORD_MAX] = {};
    uint8_t aSharedBuffer[board1::TEMPLATE_SIZE] = {};
    uint16_t uiDocumentRunning = 0;
    uint8_t uchOpenings = 0;
};

namespace board1 {
// 0 when the template is valid for its type (its fields, and the record and
// shared part its widths can make fit the writer's buffers), else 1.
uint8_t template_checking(const uint8_t* tmpl, uint8_t type);
// 1 when the ordinal is below 574 (types 0..2) or 271 (types 3..5): the
// last ordinal a full file holds (574 or 271) answers 0 though it is in use.
uint8_t check_registered_num(uint8_t type, uint16_t ordinal);
// 0 equal, 1 another id, 2 the same id with other fields.
uint8_t compare_template(const uint8_t* a, const uint8_t* b);
}  // namespace board1
