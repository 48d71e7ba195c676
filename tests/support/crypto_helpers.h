// Shared helpers of the tests of the cryptography and of the signatures:
// hexadecimal text, generated files and the independent command-line tools
// the results are compared with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cryptotest {

using Bytes = std::vector<uint8_t>;

std::string toHex(const uint8_t* bytes, size_t count);
inline std::string toHex(const Bytes& bytes) { return toHex(bytes.data(), bytes.size()); }
Bytes fromHex(const std::string& hex);
inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Writes the big-endian number in hex right-aligned into a field of width
// bytes, zeros in front.
void putHex(uint8_t* field, size_t width, const std::string& hex);

// Runs a shell command and returns its standard output; its exit status goes
// to *status.
std::string runCommand(const std::string& command, int* status);
// True when the program is found on PATH.
bool haveProgram(const std::string& name);
// The first word of a tool's output (md5sum/sha1sum print "digest  name").
std::string firstWord(const std::string& text);
// The file's SHA-256 digest in hex, as sha256sum prints it (computed by
// openssl when it is at hand, else by sha256sum).
std::string sha256sumOf(const std::string& path);

// True when the file ends in an EAD line ("EAD" and 256 hexadecimal
// digits) whose signature openssl's raw public-key operation with the key
// recovers to 0x10, the md5sum digest of the file before the line and 111
// zero bytes.
bool bSignedWithEAD(const std::string& file, const std::string& publicKeyPem);

// Writes size pseudo-random bytes (a fixed sequence for a given seed).
void writePatternFile(const std::string& path, uint64_t size, uint32_t seed);
// The same bytes as writePatternFile, from offset 0.
Bytes patternBytes(uint64_t size, uint32_t seed);

}  // namespace cryptotest
