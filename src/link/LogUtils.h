// Daily rotating text log of the library: one file per day of the month in a
// folder the calling program chooses, a temporary file for the lines of the
// call in progress, and hex dumps of the frames exchanged with the printer.
#pragma once

#include <cstdio>
#include <ctime>

class Logger {
public:
    Logger();

    // Points the logger at a folder; an empty folder (or one in which no day
    // file can be created) turns logging off. The folder is cut to
    // FOLDER_MAX characters; one that begins with "-" is kept as "./" and the
    // folder, and one without a final "/" gets it.
    void SetPath(const char* folder);
    // Level 0 writes nothing, 1 the day file, any other value the temporary file.
    void LogLine(const char* text, char level);
    // The tag, a line feed and a hex dump of the bytes, written as one line.
    void LogData(const char* tag, const unsigned char* bytes, int count, char level);
    // Appends the temporary file to today's day file and deletes it.
    void LogTemp();
    // Deletes the temporary file.
    void FlushTemp();
    // Archives every other day's text file and erases the ones that went into
    // their archive; a file zip did not take stays for the next compaction.
    void CompactAllFiles();
    void CompactFile(const char* baseName);
    void EraseFiles();

    FILE* OpenFile(const char* baseName);
    bool bCheckFileName(const char* baseName);
    void GenerateFileName(char* buffer);
    void WriteLine(FILE* stream, const char* text);
    void CloseFile(FILE* stream);
    // Appends the hex dump of up to DUMP_MAX_BYTES bytes to the zero-terminated
    // text, which lives in a buffer of DUMP_TEXT_SIZE bytes; the dump is cut
    // rather than run past the end of that buffer.
    void ConvertDatatoText(char* text, const unsigned char* bytes, int count);
    bool fileexist(const char* baseName);

    bool bIsOn() const { return folder[0] != '\0'; }
    const char* szFolder() const { return folder; }

    static constexpr int FOLDER_MAX = 1030;
    static constexpr int DUMP_TEXT_SIZE = 51200;
    static constexpr int DUMP_MAX_BYTES = 10000;

private:
    // Longest path the logger builds: the folder, a base name and an extension.
    static constexpr int PATH_SIZE = FOLDER_MAX + 64;

    // Writes folder, base name and extension into path; false when the path
    // is too long for the buffer or logging is off.
    bool bMakePath(char* path, const char* baseName, const char* extension) const;
    // OpenFile and WriteLine for a local time already taken, so that the day
    // check, the header date and the line time of one line agree.
    FILE* OpenFileAt(const char* baseName, const struct tm& now);
    void WriteLineAt(FILE* stream, const char* text, const struct tm& now);
    // Hands folder, base name ".txt" to the ZIP archiver; true when zip added
    // it to folder, base name ".zip".
    bool bArchiveFile(const char* baseName);

    char name[25];
    char folder[FOLDER_MAX + 4];  // room for "./" before a folder beginning with "-" and a "/" after one without it
    int day;
    bool erase;
    // Bit d set: the text file of day number d went into its archive during
    // the current compaction, so EraseFiles may delete it.
    unsigned long archived;
};
