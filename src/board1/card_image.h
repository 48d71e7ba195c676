// The journal card as the board sees it: the caller's image file, opened
// read-only and never changed, under a private overlay that takes every
// sector the board writes for as long as the image stays bound.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "board1/cf_layout.h"

class CCardImage {
public:
    CCardImage() = default;
    ~CCardImage();
    CCardImage(const CCardImage&) = delete;
    CCardImage& operator=(const CCardImage&) = delete;

    // Opens an existing regular file for reading; false when it is missing,
    // unreadable or no regular file. An image already open is closed first.
    bool bOpen(const char* path);
    // Closes the file and drops every sector written over it.
    void vClose();
    bool bIsOpen() const { return iFile >= 0; }

    // At most how many sectors the image holds: the file's whole slots and
    // the sectors written over it (a bound for walks over distinct sectors).
    uint32_t uiSectorCount() const;

    // Reads n bytes of a sector from the given byte on (offset + n <= 512);
    // returns how many could be read (fewer past the end of the file).
    size_t uRead(uint32_t sector, uint16_t offset, uint8_t* out, size_t n) const;
    // Takes the 512 bytes as the sector's new content.
    void vWrite(uint32_t sector, const uint8_t* bytes);

private:
    using tSector = std::array<uint8_t, board1::SECTOR_SIZE>;
    int iFile = -1;
    uint32_t uiFileSectors = 0;
    std::map<uint32_t, tSector> mapWritten;
};
