// The journal card image: bounded reads of the caller's file and a private
// overlay of written sectors.
#include "board1/card_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

CCardImage::~CCardImage() { vClose(); }

bool CCardImage::bOpen(const char* path) {
    vClose();
    // Non-blocking, so that a FIFO named as the image cannot stall the open.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    pFile = ::fdopen(fd, "rb");
    if (pFile == nullptr) {
        ::close(fd);
        return false;
    }
    const uint64_t slots = static_cast<uint64_t>(st.st_size) / board1::SLOT_SIZE;
    uiFileSectors = slots > board1::SECTOR_NUMBER_MASK + 1ULL ? board1::SECTOR_NUMBER_MASK + 1U
                                                             : static_cast<uint32_t>(slots);
    return true;
}

void CCardImage::vClose() {
    if (pFile != nullptr) std::fclose(pFile);
    pFile = nullptr;
    uiFileSectors = 0;
    mapWritten.clear();
}

uint32_t CCardImage::uiSectorCount() const {
    if (mapWritten.empty()) return uiFileSectors;
    const uint32_t written = mapWritten.rbegin()->first + 1;
    return written > uiFileSectors ? written : uiFileSectors;
}

size_t CCardImage::uRead(uint32_t sector, uint16_t offset, uint8_t* out, size_t n) const {
    const auto found = mapWritten.find(sector);
    if (found != mapWritten.end()) {
        std::memcpy(out, found->second.data() + offset, n);
        return n;
    }
    if (pFile == nullptr) return 0;
    const uint64_t at = static_cast<uint64_t>(sector) * board1::SLOT_SIZE + offset;
    if (::fseeko(pFile, static_cast<off_t>(at), SEEK_SET) != 0) return 0;
    const size_t got = std::fread(out, 1, n, pFile);
    std::clearerr(pFile);
    return got;
}

void CCardImage::vWrite(uint32_t sector, const uint8_t* bytes) {
    std::memcpy(mapWritten[sector].data(), bytes, board1::SECTOR_SIZE);
}
