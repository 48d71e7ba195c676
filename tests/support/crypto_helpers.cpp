/*
 * Converts between bytes and hex text, runs shell commands through popen capturing output and exit
 * status, hashes files with openssl or sha256sum, makes repeatable pseudo-random bytes in memory
 * or in a file, and checks a file's trailing signature line with openssl. Every shell-based helper
 * goes through runCommand, which leaves -1 in the status when the pipe cannot open or the command
 * does not exit normally.
 */
#include "crypto_helpers.h"

#include <cstdio>
#include <cstring>
#include <sys/wait.h>

namespace cryptotest {

std::string toHex(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    // Reads two digits at a time; an odd last digit is dropped, and a pair std::stoul cannot parse
    // makes it throw.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

void putHex(uint8_t* field, size_t width, const std::string& hex) {
    const Bytes bytes = fromHex(hex);
    // Right-aligned: the last width bytes are kept and the field is zero-padded on the left, so
    // "0102" in a 4-byte field gives 00 00 01 02.
    const size_t used = bytes.size() < width ? bytes.size() : width;
    memset(field, 0, width);
    memcpy(field + width - used, bytes.data() + bytes.size() - used, used);
}

std::string runCommand(const std::string& command, int* status) {
    std::string output;
    *status = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

bool haveProgram(const std::string& name) {
    int status = -1;
    runCommand("command -v " + name + " >/dev/null 2>&1", &status);
    return status == 0;
}

std::string firstWord(const std::string& text) { return text.substr(0, text.find_first_of(" \t\n")); }

std::string sha256sumOf(const std::string& path) {
    // openssl's SHA-256 uses the processor's SHA instructions: on images of
    // hundreds of megabytes it is several times faster than sha256sum.
    static const bool openssl = haveProgram("openssl");
    const std::string command = openssl ? "openssl dgst -sha256 -r '" : "sha256sum '";
    int status = 0;
    // Both commands print the hash before the file name, so the first word is the hash.
    return firstWord(runCommand(command + path + "'", &status));
}

namespace {
// xorshift32: a fixed byte sequence for a seed, the same in both builds.
uint8_t nextPatternByte(uint32_t* state) {
    *state ^= *state << 13;
    *state ^= *state >> 17;
    *state ^= *state << 5;
    return static_cast<uint8_t>(*state >> 24);
}
}  // namespace

Bytes patternBytes(uint64_t size, uint32_t seed) {
    Bytes bytes(size);
    // The low bit is set so the state is never zero, where xorshift would stay; seeds 2 and 3 thus
    // give the same bytes.
    uint32_t state = seed | 1u;
    for (auto& b : bytes) b = nextPatternByte(&state);
    return bytes;
}

void writePatternFile(const std::string& path, uint64_t size, uint32_t seed) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    uint32_t state = seed | 1u;
    uint8_t piece[65536];
    for (uint64_t written = 0; written < size;) {
        const size_t n = size - written < sizeof piece ? static_cast<size_t>(size - written) : sizeof piece;
        // The state runs on across pieces, so the file holds the same bytes as patternBytes(size,
        // seed).
        for (size_t i = 0; i < n; ++i) piece[i] = nextPatternByte(&state);
        fwrite(piece, 1, n, file);
        written += n;
    }
    fclose(file);
}

bool bSignedWithEAD(const std::string& file, const std::string& publicKeyPem) {
    constexpr size_t EAD_LINE = 259;
    int status = -1;
    const std::string size = firstWord(runCommand("wc -c < '" + file + "'", &status));
    if (status != 0 || size.empty() || std::stoul(size) < EAD_LINE) return false;
    const std::string line = runCommand("tail -c " + std::to_string(EAD_LINE) + " '" + file + "'", &status);
    // The last 259 bytes must be "EAD" and 256 hex digits, a 128-byte signature.
    if (line.size() != EAD_LINE || line.compare(0, 3, "EAD") != 0) return false;
    const Bytes signature = fromHex(line.substr(3));
    const std::string signatureFile = file + ".signature";
    FILE* out = std::fopen(signatureFile.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(signature.data(), 1, signature.size(), out) == signature.size();
    std::fclose(out);
    // A raw public-key operation with no padding recovers the signed block; od and tr turn it into
    // one run of lowercase hex.
    const std::string recovered = runCommand("openssl pkeyutl -verifyrecover -pubin -inkey '" + publicKeyPem +
                                                 "' -pkeyopt rsa_padding_mode:none -in '" + signatureFile +
                                                 "' | od -An -v -tx1 | tr -d ' \\n'",
                                             &status);
    std::remove(signatureFile.c_str());
    const std::string digest = firstWord(
        runCommand("head -c -" + std::to_string(EAD_LINE) + " '" + file + "' | md5sum", &status));
    // Expected block: "10", the 32-digit MD5 of everything before the line, and 222 zero digits,
    // 256 digits in all.
    return written && recovered == "10" + digest + std::string(2 * 111, '0');
}

}  // namespace cryptotest
