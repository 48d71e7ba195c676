// The journal card image: bounded reads of the caller's file and a private
// overlay of written sectors.
#include "board1/card_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CCardImage::~CCardImage() { vClose(); }

bool CCardImage::bOpen(const char* path) {
    // Closing first drops the old image and its overlay, so a failed open leaves nothing bound.
    vClose();
    // Non-blocking, so that a FIFO named as the image cannot stall the open.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // A directory, FIFO or device is closed and rejected here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    iFile = fd;
    // Only whole slots count: a file two and a half slots long gives 2, capped at
    // SECTOR_NUMBER_MASK + 1.
    const uint64_t slots = static_cast<uint64_t>(st.st_size) / board1::SLOT_SIZE;
    uiFileSectors = slots > board1::SECTOR_NUMBER_MASK + 1ULL ? board1::SECTOR_NUMBER_MASK + 1U
                                                             : static_cast<uint32_t>(slots);
    return true;
}

void CCardImage::vClose() {
    if (iFile >= 0) ::close(iFile);
    iFile = -1;
    uiFileSectors = 0;
    mapWritten.clear();
}

uint32_t CCardImage::uiSectorCount() const {
    // Overlay sectors inside the file are counted twice, so this is an upper bound; 64 bits keep
    // the sum from wrapping before the cap.
    const uint64_t count = static_cast<uint64_t>(uiFileSectors) + mapWritten.size();
    return count > board1::SECTOR_NUMBER_MASK + 1ULL ? board1::SECTOR_NUMBER_MASK + 1U : static_cast<uint32_t>(count);
}

size_t CCardImage::uRead(uint32_t sector, uint16_t offset, uint8_t* out, size_t n) const {
    const auto found = mapWritten.find(sector);
    if (found != mapWritten.end()) {
        // Written sectors override the file and always yield all n bytes.
        std::memcpy(out, found->second.data() + offset, n);
        return n;
    }
    if (iFile < 0) return 0;
    // Computed in 64 bits so large sector numbers cannot overflow.
    const uint64_t at = static_cast<uint64_t>(sector) * board1::SLOT_SIZE + offset;
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(iFile, out + got, n - got, static_cast<off_t>(at + got));
        // Interrupted reads retry; end of file or an error ends the loop with a short count.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    return got;
}

void CCardImage::vWrite(uint32_t sector, const uint8_t* bytes) {
    // The first write creates the entry; the file itself is never written.
    std::memcpy(mapWritten[sector].data(), bytes, board1::SECTOR_SIZE);
}
