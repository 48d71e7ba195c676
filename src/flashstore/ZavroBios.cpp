// What each generation is made of: the module side's chip table `info` and
// how its chip identifies itself, and where the journal side differs.
#include "flashstore/ZavroBios.h"

namespace {

using flashstore::ChipRow;

// Maker, device, page bytes, spare bytes, pages per block, blocks.
const ChipRow infoIII[] = {
    {0x98, 0x79, 512, 16, 32, 8192},   {0x98, 0xF1, 2048, 64, 64, 1024}, {0x98, 0xDA, 2048, 64, 64, 2048},
    {0xEC, 0xF1, 2048, 64, 64, 1024},  {0xEC, 0xDA, 2048, 64, 64, 2048}, {0xEC, 0xDC, 2048, 64, 64, 4096},
    {0x20, 0xF1, 2048, 64, 64, 1024},  {0xAD, 0xF1, 2048, 64, 64, 1024}, {0x2C, 0xDA, 2048, 64, 64, 2048},
    {0xFF, 0xFF, 0, 0, 0, 0},
};

const ChipRow infoII[] = {
    {0x98, 0x79, 512, 16, 32, 8192},  {0x98, 0xF1, 2048, 64, 64, 1024}, {0x98, 0xDA, 2048, 64, 64, 2048},
    {0xEC, 0xF1, 2048, 64, 64, 1024}, {0x20, 0xF1, 2048, 64, 64, 1024}, {0xAD, 0xF1, 2048, 64, 64, 1024},
    {0x2C, 0xDA, 2048, 64, 64, 2048}, {0xFF, 0xFF, 0, 0, 0, 0},
};

}  // namespace

const flashstore::ModuleGeneration GenerationII::MODULE = {infoII, false, true};
const flashstore::ModuleGeneration GenerationIII::MODULE = {infoIII, true, false};
const flashstore::JournalGeneration GenerationII::JOURNAL = {false, false, false, false, false};
const flashstore::JournalGeneration GenerationIII::JOURNAL = {true, true, true, true, true};
