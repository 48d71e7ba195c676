// The sector code as the journal side uses it: always over whole 256-byte
// halves, with the journal side's verdicts 0, 253 (corrected) and 134
// (uncorrectable). The bytes are those of the module side's code.
#pragma once

#include <cstdint>

namespace flashstore {

// Code of one 256-byte half.
void ejecc_section2(const uint8_t* data, uint8_t code[3]);
// Header code into the 16-byte spare.
void ejecc_tags(uint8_t spare[16]);
// Checks and repairs one 256-byte half against its stored code.
uint8_t ejecc_sectioncheck(uint8_t* data, uint8_t code[3]);
// Checks and repairs tag and descriptor of a 16-byte spare.
uint8_t ejecc_tagscheck(uint8_t spare[16]);

}  // namespace flashstore
