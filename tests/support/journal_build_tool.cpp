// Test tool: writes the journal image of a recipe file through the flash
// store's write side, or reads an image back against its recipe.
//   zavro_journal_build <recipe> <image>            builds the image
//   zavro_journal_build --verify <recipe> <image>   prints "N passed, M failed"
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "journal_builder.h"

namespace {

bool bReadRecipe(const std::string& path, journaltest::JournalRecipe* recipe) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (journaltest::parseRecipe(text.str(), recipe, &error)) return true;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
}

int iUsage() {
    std::fprintf(stderr, "usage: zavro_journal_build [--verify] <recipe> <image>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool verify = argc == 4 && std::string(argv[1]) == "--verify";
    if (argc != 3 && !verify) return iUsage();
    journaltest::JournalRecipe recipe;
    if (!bReadRecipe(argv[argc - 2], &recipe)) return 1;
    const std::string image = argv[argc - 1];
    if (verify) {
        const journaltest::Verification v = journaltest::verifyJournalImage(image, recipe);
        for (const std::string& problem : v.problems) std::printf("%s\n", problem.c_str());
        std::printf("%s\n", v.summary().c_str());
        return v.failed == 0 && v.blocksFailed == 0 ? 0 : 1;
    }
    const std::string fault = journaltest::writeJournalImage(image, recipe);
    if (fault.empty()) return 0;
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 1;
}
