// Arbitrary bytes as the profile index: listing gives one line per record in file order (a
// trailing piece of 34 bytes or more included), reading an entry gives a name of at most 30
// characters and either no file name or one of the profile-file form, and marking changes at
// most the one first byte of an entry that is there.
//
// Input: one byte choosing the entry to mark, then the bytes of PWINDEX.INS.
#include "platform/dialog.h"
#include "platform/window.h"
#include "profiles/profile_store.h"
#include "tests/fuzz/store_fuzz_directory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using store_fuzz::check;

std::string workDirectory;
HWND dialog = 0;
int linesListed = 0;
std::vector<std::string> listedNames;

std::string indexPath() {
    return workDirectory + "/PWINDEX.INS";
}

std::string readIndex() {
    std::ifstream in(indexPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

LRESULT listProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LB_INSERTSTRING) {
        check(static_cast<int16_t>(wParam) == -1);
        listedNames.emplace_back(textFromParam(lParam));
        return linesListed++;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void setUp() {
    workDirectory = store_fuzz::makeProgramDirectory("/tmp/store-index-fuzz-XXXXXX");
    WNDCLASS parent{};
    parent.lpfnWndProc = DefWindowProc;
    parent.lpszClassName = "FUZZDIALOG";
    RegisterClass(&parent);
    WNDCLASS list{};
    list.lpfnWndProc = listProc;
    list.lpszClassName = "FUZZLIST";
    RegisterClass(&list);
    dialog = CreateWindow("FUZZDIALOG", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    check(CreateWindow("FUZZLIST", "", WS_CHILD, 0, 0, 10, 10, dialog, 101, 0, nullptr) != 0);
    std::atexit([] {
        std::remove(indexPath().c_str());
        ::rmdir(workDirectory.c_str());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    if (size == 0) {
        return 0;
    }
    const std::string index(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        std::ofstream out(indexPath(), std::ios::binary | std::ios::trunc);
        out.write(index.data(), static_cast<std::streamsize>(index.size()));
    }
    const auto records = static_cast<int32_t>(index.size() / 44);
    const int32_t lines = records + (index.size() % 44 >= 34 ? 1 : 0);
    linesListed = 0;
    listedNames.clear();
    fillProfileList(dialog, 101);
    check(linesListed == lines);

    for (int32_t n = 0; n <= lines; ++n) {
        char name[31];
        char fileName[13];
        readIndexEntry(n, name, fileName, 0);
        check(std::strlen(name) <= 30);
        check(fileName[0] == '\0' || isProfileFileName(fileName));
        if (n < records) {
            check(std::strncmp(name, index.data() + 44 * n, 30) == 0);
        }
        if (n < lines) {
            check(listedNames[static_cast<std::size_t>(n)] == name);
        }
    }
    check(readIndex() == index);

    const int32_t chosen = data[0] % (lines + 2);
    char name[31];
    char fileName[13];
    readIndexEntry(chosen, name, fileName, 1);
    std::string expected = index;
    if (static_cast<std::size_t>(44 * chosen) < index.size()) {
        expected[static_cast<std::size_t>(44 * chosen)] = '\0';
    }
    check(readIndex() == expected);
    return 0;
}
