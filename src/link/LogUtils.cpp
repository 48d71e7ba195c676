#include "link/LogUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "crypto/clock.h"
#include "link/zipmain.h"

namespace {

// Base name of the temporary file: the lines of the call in progress.
const char TEMP_NAME[] = "temp";
// Size of one block when the temporary file is copied to the day file.
constexpr size_t COPY_BLOCK = 1000;
constexpr int FIRST_DAY = 1;
constexpr int LAST_DAY = 31;
constexpr int ROW_POSITIONS = 16;

bool bLocalNow(struct tm* now) { return CLK_Local_Time(CLK_Now(), now); }

// "zalog_%02d": the base name of day number d.
void vDayName(char* buffer, size_t size, int dayOfMonth) {
    std::snprintf(buffer, size, "zalog_%02d", dayOfMonth);
}

// The day number of a day file's base name, 0 for any other name.
int iDayOfName(const char* baseName) {
    if (baseName == nullptr || std::strncmp(baseName, "zalog_", 6) != 0) return 0;
    const char* digits = baseName + 6;
    if (digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9' || digits[2] != '\0')
        return 0;
    const int d = (digits[0] - '0') * 10 + (digits[1] - '0');
    return d >= FIRST_DAY && d <= LAST_DAY ? d : 0;
}

// Bounded writer into the dump text: it stops at the end of the buffer and
// always leaves the text zero-terminated.
class TextSink {
public:
    TextSink(char* text, size_t size, size_t length) : text_(text), size_(size), length_(length) {}

    void put(char ch) {
        if (length_ + 1 >= size_) return;
        text_[length_++] = ch;
        text_[length_] = '\0';
    }
    void puts(const char* s) {
        while (*s != '\0') put(*s++);
    }
    void hex(unsigned value) {
        static const char digits[] = "0123456789ABCDEF";
        put(digits[(value >> 4) & 0x0F]);
        put(digits[value & 0x0F]);
    }
    bool full() const { return length_ + 1 >= size_; }

private:
    char* text_;
    size_t size_;
    size_t length_;
};

}  // namespace

Logger::Logger() : name{}, folder{}, day(0), erase(true), archived(0) {}

bool Logger::bMakePath(char* path, const char* baseName, const char* extension) const {
    if (folder[0] == '\0' || baseName == nullptr) return false;
    const int n = std::snprintf(path, PATH_SIZE, "%s%s%s", folder, baseName, extension);
    return n > 0 && n < PATH_SIZE;
}

void Logger::SetPath(const char* newFolder) {
    folder[0] = '\0';
    archived = 0;
    // An empty folder only turns logging off; nothing is looked at or created.
    if (newFolder == nullptr || newFolder[0] == '\0') return;
    struct tm now;
    if (!bLocalNow(&now)) return;

    day = now.tm_mday;
    // A relative folder beginning with "-" is kept as "./-..." so that zip
    // never takes a path built from it for an option.
    size_t length = 0;
    if (newFolder[0] == '-') {
        std::memcpy(folder, "./", 2);
        length = 2;
    }
    const size_t given = strnlen(newFolder, FOLDER_MAX);
    std::memcpy(folder + length, newFolder, given);
    length += given;
    // Every path is the folder followed directly by a file name, so the
    // folder has to end in "/" to name files inside it.
    if (folder[length - 1] != '/') folder[length++] = '/';
    folder[length] = '\0';

    CompactAllFiles();
    vDayName(name, sizeof name, day);
    if (!bCheckFileName(name)) folder[0] = '\0';
}

void Logger::LogLine(const char* text, char level) {
    if (!bIsOn() || level == 0) return;
    struct tm now;
    if (!bLocalNow(&now)) return;

    // The first line of a new day archives the other days' files before it
    // is written, so the folder keeps only the current day's text file.
    if (now.tm_mday != day) {
        day = now.tm_mday;
        CompactAllFiles();
        vDayName(name, sizeof name, day);
    }

    FILE* stream = OpenFileAt(level == 1 ? name : TEMP_NAME, now);
    if (stream == nullptr) return;
    WriteLineAt(stream, text, now);
    CloseFile(stream);
}

void Logger::LogData(const char* tag, const unsigned char* bytes, int count, char level) {
    // Nothing would be written: spare the dump.
    if (!bIsOn() || level == 0) return;
    char* text = static_cast<char*>(std::malloc(DUMP_TEXT_SIZE));
    if (text == nullptr) return;
    std::snprintf(text, DUMP_TEXT_SIZE, "%s\n", tag != nullptr ? tag : "");
    ConvertDatatoText(text, bytes, count);
    LogLine(text, level);
    std::free(text);
}

void Logger::LogTemp() {
    if (!bIsOn()) return;
    char dayPath[PATH_SIZE];
    char tempPath[PATH_SIZE];
    if (!bMakePath(dayPath, name, ".txt") || !bMakePath(tempPath, TEMP_NAME, ".txt")) return;

    // The temporary file is opened first so that a missing one does not
    // leave an empty day file behind.
    FILE* in = std::fopen(tempPath, "rb");
    if (in == nullptr) return;
    // A day file created here gets no header line: it starts with the copy.
    FILE* out = std::fopen(dayPath, "ab");
    if (out == nullptr) {
        std::fclose(in);
        return;
    }

    char block[COPY_BLOCK];
    bool copied = true;
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) {
        if (std::fwrite(block, 1, got, out) != got) {
            copied = false;
            break;
        }
    }
    if (std::ferror(in)) copied = false;
    std::fclose(in);
    if (std::fclose(out) != 0) copied = false;
    // Lines that did not reach the day file stay in the temporary file.
    if (copied) FlushTemp();
}

void Logger::FlushTemp() {
    char tempPath[PATH_SIZE];
    if (!bIsOn() || !bMakePath(tempPath, TEMP_NAME, ".txt")) return;
    std::remove(tempPath);
}

void Logger::CompactAllFiles() {
    if (!bIsOn()) return;
    archived = 0;
    char baseName[sizeof name];
    for (int d = FIRST_DAY; d <= LAST_DAY; ++d) {
        if (d == day) continue;
        vDayName(baseName, sizeof baseName, d);
        if (fileexist(baseName)) CompactFile(baseName);
    }
    if (erase) EraseFiles();
}

bool Logger::bArchiveFile(const char* baseName) {
    char zipPath[PATH_SIZE];
    char textPath[PATH_SIZE];
    if (!bMakePath(zipPath, baseName, ".zip") || !bMakePath(textPath, baseName, ".txt")) return false;
    const char* const args[] = {"zip", "-q", zipPath, textPath};
    return zipmain(4, args) == 0;
}

void Logger::CompactFile(const char* baseName) {
    if (!bArchiveFile(baseName)) return;
    // Only a day file that is safely in its archive may be erased.
    const int d = iDayOfName(baseName);
    if (d != 0) archived |= 1UL << d;
}

void Logger::EraseFiles() {
    char baseName[sizeof name];
    char path[PATH_SIZE];
    for (int d = FIRST_DAY; d <= LAST_DAY; ++d) {
        if (d == day || (archived & (1UL << d)) == 0) continue;
        vDayName(baseName, sizeof baseName, d);
        if (fileexist(baseName) && bMakePath(path, baseName, ".txt")) std::remove(path);
    }
    archived = 0;
}

FILE* Logger::OpenFile(const char* baseName) {
    struct tm now;
    if (!bLocalNow(&now)) return nullptr;
    return OpenFileAt(baseName, now);
}

FILE* Logger::OpenFileAt(const char* baseName, const struct tm& now) {
    char path[PATH_SIZE];
    if (!bMakePath(path, baseName, ".txt")) return nullptr;

    // Creating with O_EXCL tells in one step whether this call made the file,
    // and only a file made here receives the header line.
    bool created = true;
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, "a");
    if (stream == nullptr) {
        close(fd);
        return nullptr;
    }
    if (created && std::strcmp(baseName, TEMP_NAME) != 0)
        std::fprintf(stream, "Arquivo criado em %2.2d/%2.2d/%4.4d \n", now.tm_mday, now.tm_mon + 1,
                     now.tm_year + 1900);
    return stream;
}

bool Logger::bCheckFileName(const char* baseName) {
    char path[PATH_SIZE];
    if (!bMakePath(path, baseName, ".txt")) return false;
    // An existing day file passes untouched.
    if (fileexist(baseName)) return true;
    // Otherwise a probe shows that the folder can hold the day file; only the
    // probe made here is removed again.
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST;
    close(fd);
    unlink(path);
    return true;
}

bool Logger::fileexist(const char* baseName) {
    char path[PATH_SIZE];
    return bMakePath(path, baseName, ".txt") && access(path, F_OK) == 0;
}

void Logger::GenerateFileName(char* buffer) {
    struct tm now;
    if (buffer == nullptr) return;
    vDayName(buffer, sizeof name, bLocalNow(&now) ? now.tm_mday : day);
}

void Logger::WriteLine(FILE* stream, const char* text) {
    struct tm now;
    if (bLocalNow(&now)) WriteLineAt(stream, text, now);
}

void Logger::WriteLineAt(FILE* stream, const char* text, const struct tm& now) {
    if (stream == nullptr) return;
    std::fprintf(stream, "%02d:%02d:%02d  %s\n", now.tm_hour, now.tm_min, now.tm_sec,
                 text != nullptr ? text : "");
    std::fflush(stream);
}

void Logger::CloseFile(FILE* stream) {
    if (stream != nullptr) std::fclose(stream);
}

void Logger::ConvertDatatoText(char* text, const unsigned char* bytes, int count) {
    if (text == nullptr || bytes == nullptr || count <= 0) return;
    const size_t length = strnlen(text, DUMP_TEXT_SIZE);
    if (length >= static_cast<size_t>(DUMP_TEXT_SIZE)) return;
    TextSink sink(text, DUMP_TEXT_SIZE, length);

    if (count > DUMP_MAX_BYTES) count = DUMP_MAX_BYTES;
    // A received frame ("LLI") longer than 8 bytes is stored without the STX
    // that opened it; the dump shows it again in the first position.
    const int stx = (count > 8 && std::strstr(text, "LLI") != nullptr) ? 1 : 0;
    const long positions = static_cast<long>(count) + stx;

    for (long row = 0; row < positions && !sink.full(); row += ROW_POSITIONS) {
        if (row != 0) sink.put('\n');
        char number[24];
        std::snprintf(number, sizeof number, "\t%3.3ld: ", row);
        sink.puts(number);

        char column[ROW_POSITIONS + 1];
        int used = 0;
        for (long pos = row; pos < positions && used < ROW_POSITIONS; ++pos, ++used) {
            const unsigned value = (stx != 0 && pos == 0) ? 0x02u : bytes[pos - stx];
            sink.hex(value);
            sink.put(' ');
            column[used] = (value >= 0x20 && value <= 0x7E) ? static_cast<char>(value) : '.';
        }
        column[used] = '\0';
        // Blanks for the missing positions keep the character column of the
        // last row under the columns above.
        for (int missing = used; missing < ROW_POSITIONS; ++missing) sink.puts("   ");
        sink.put(' ');
        sink.puts(column);
    }
}
