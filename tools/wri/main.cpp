// wri-writer SOURCE OUTPUT: makes the Write document OUTPUT from the manual's text SOURCE.
#include "tools/wri/manual_text.h"
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wri-writer SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "wri-writer: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<uint8_t> bytes = wri::writeDocument(wri::manualDocument(text.str()));
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "wri-writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
