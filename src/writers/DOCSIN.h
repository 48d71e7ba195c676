// The Sintegra writer of one generation job (Convênio ICMS 57/95): records
// 10 and 11 (the establishment), per fiscal day 60M (the Z reduction), 60A
// (totals per rate), 60D (totals per product code) and 60I (one per item),
// for the whole job 60R (per product code and month) and 75 (per product,
// in ascending product code) and the closing 90 with the record counts.
// Every record is 126 characters and CR LF.
//
// A framed job (the fan-out's, when its callers ask for records 10, 11 and
// 90) always begins with record 10 and then record 11: before its first
// other record the writer writes those its callers have not asked for yet,
// from the identity and the establishment it holds then (the callers ask
// for them at a day opening, which the journal of a range need not hold).
// A job that is not framed writes them only when asked. Each is written at
// most once.
//
// The file is written under a temporary name beside the output and renamed
// into place when the job ends (not synced: the output is the job's
// temporary file, which its placing syncs). The items of the current day wait in the
// item file, the output path followed by "60I_temp.txt", until the caller
// copies them after the day's 60D records; the item file is removed when the
// job ends. Record 90 totals the record types present in the file (every 60
// sub-type under "60") and, under "99", every record of the file, 10, 11
// and the 90 lines included; 60I lines count when they are copied.
//
// Failures: an item that would need an entry beyond a full table is left
// out (no 60I line, no sums) and recorded. An output or item file that
// cannot be created or written, a path too long, table memory that cannot
// be had, or a record with a number that its field cannot hold (negative, or
// too wide; iFailure() gives its code) ends the writer: the item file is removed, nothing more is
// written and nothing is put under the output name. bFailed() tells the job
// either kind.
#pragma once

#include <cstdio>

#include "link/ReplacingFile.h"
#include "writers/SintegraLines.h"
#include "writers/SintegraTables.h"

class DOCSIN {
public:
    DOCSIN();
    // Tables of the given capacities (for tests of full tables).
    explicit DOCSIN(const sintegra::Tables::Capacities& capacities);
    DOCSIN(const DOCSIN&) = delete;
    DOCSIN& operator=(const DOCSIN&) = delete;
    // A job that was never ended leaves neither its output nor its item file.
    ~DOCSIN();

    // Starts a job writing to path (at most 1023 characters), framed or not:
    // empties the tables, the identity, the establishment and the record
    // counts, and creates the output and the item file.
    void vStartSINTEGRA(const char* path, bool framedJob = false);
    // Name, street, number, complement, district, city, UF, CEP, fax, phone,
    // contact, first and last date (DDMMYYYY), cut to 35, 34, 5, 22, 15, 30,
    // 2, 8, 10, 12, 28, 8 and 8 characters.
    void vSaveSintegraData(const char* name, const char* street, const char* number, const char* complement,
                           const char* district, const char* city, const char* uf, const char* cep, const char* fax,
                           const char* phone, const char* contact, const char* firstDate, const char* lastDate);
    // Serial, ECF sequence number, CNPJ and IE, cut to 20, 3, 14 and 14
    // characters; returns 0. A text that is empty, and a CNPJ or IE that
    // names nobody (zeros), keeps what an earlier call gave: the fiscal
    // memory names the user before the journal, which may not. Once record
    // 10 is written its CNPJ and IE stay, so that record 90 names the same.
    int iSetECFid(const char* serial, const char* ecfNumber, const char* cnpj, const char* ie);

    // Record 10, and record 11 (in a framed job after record 10); nothing
    // once the record is written.
    void vSave10();
    void vSave11();
    void vSave60M(int day, int cooFirst, int cooLast, int crz, int cro, long long grossSales, long long grandTotal);
    void vSave60A(int day, const char* rate, long long value);

    // One item sold, or cancelled (rate "CANC"): its 60I line goes to the
    // item file and the product, day and month tables take it. The third
    // argument is not read. Returns 0.
    int iAddItem(int day, int coo, int unused, int item, const char* code, long long quantity,
                 const char* description, const char* unit, long long value, long long base, const char* rate,
                 long long tax);

    // The 60D records of the day's entries, in the order they first appeared.
    void vSave60D();
    // Copies the item file's lines into the output.
    void vSave60I();
    // Empties the day's entries, its date and the item file.
    void vClear60DI();
    void vClear60R();
    void vClear75();
    // The 60R records, in the order their code and month first appeared.
    void vSave60R();
    // The 75 records in ascending product code; products of equal codes in
    // the order they first appeared.
    void vSave75();
    void vSave90();
    // Gives the tables' memory back, removes the item file and puts the
    // output in place.
    void vEndSINTEGRA();

    bool bFailed() const { return failed || leftOut; }
    // The writers' failure code of a record that could not be written as its
    // layout demands, else WRITER_NO_FAILURE.
    int iFailure() const { return failure; }

private:
    // A record other than 10 and 11: a framed job's 10 and 11 go first.
    void vWriteRecord(const FixedWidthLine& line, long long* counter);
    void vWriteLine(const FixedWidthLine& line, long long* counter);
    void vWriteFrame();
    void vDate(int day, char* out);
    bool bCreateItemFile(const char* path);
    void vCloseItemFile();
    bool bCopyItemFile();
    void vEnd(bool commit);
    void vFail();
    // False, ending the writer, when the line is unfit to be written.
    bool bLineFits(const FixedWidthLine& line);

    sintegra::Tables tables;
    sintegra::EcfIdentity ecf = {};
    sintegra::Establishment place = {};
    ReplacingFile output;
    FILE* itemFile = nullptr;
    char itemPath[ReplacingFile::PATH_LIMIT + 16] = {};
    bool active = false;
    bool failed = false;
    bool leftOut = false;
    int failure = WRITER_NO_FAILURE;
    long long records60 = 0;
    long long records75 = 0;
    long long otherRecords = 0;  // 10, 11 and 90
    bool framed = false;
    // Record 10 is written: its CNPJ and IE stay for record 90.
    bool masterWritten = false;
    bool complementWritten = false;
    bool dateKept = false;
    int keptDay = 0;
    char keptDate[9] = {};
};
