// Writes the seed corpus of the MFD analyser's fuzz target: the builder's
// sample images of both generations, one file each, into the folder given.
#include <cstdio>
#include <string>

#include "mfd_image.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    auto images = mfdimage::sampleImagesThird();
    for (const auto& image : mfdimage::sampleImagesOlder()) images.push_back(image);
    for (const auto& image : images) {
        FILE* file = std::fopen((std::string(argv[1]) + "/" + image.first).c_str(), "wb");
        if (file == nullptr || std::fwrite(image.second.data(), 1, image.second.size(), file) != image.second.size()) {
            std::fprintf(stderr, "cannot write %s\n", image.first.c_str());
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
