// Arbitrary bytes as the profile index: compaction must keep exactly the whole live records in
// their order (or, after Cancel at the question about a leftover copy, change nothing), and the
// result must read back record by record through the library.
//
// Input: one control byte (bit 0: a leftover PWTEMP.INS exists; bit 1: the question is
// answered with Cancel), then the bytes of PWINDEX.INS.
#include "platform/message_box.h"
#include "platform/path.h"
#include "recvault/recvault.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::string workDirectory;
int16_t answer = IDOK;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

std::string at(const char* name) {
    return workDirectory + "/" + name;
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes liveRecords(const Bytes& index) {
    Bytes live;
    for (std::size_t at = 0; at + 44 <= index.size(); at += 44) {
        if (index[at] != 0) {
            live.insert(live.end(), index.begin() + static_cast<long>(at),
                        index.begin() + static_cast<long>(at + 44));
        }
    }
    return live;
}

// Reads the index through the library, record by record.
Bytes readThroughLibrary() {
    const int16_t file = OPENINDEXFILE("PWINDEX.INS", 0);
    check(file >= 0);
    Bytes all;
    char record[44];
    for (;;) {
        const int16_t read = READINDEXFILE(file, record, sizeof record);
        check(read >= 0 && read <= 44);
        all.insert(all.end(), record, record + read);
        if (read < 44) {
            break;
        }
    }
    check(POSITIONINDEXFILE(file, 0, 2) == static_cast<int32_t>(all.size()));
    check(CLOSEINDEXFILE(file) == 0);
    return all;
}

void setUp() {
    char pattern[] = "/tmp/recvault-fuzz-XXXXXX";
    check(::mkdtemp(pattern) != nullptr);
    workDirectory = pattern;
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        return (request.flags & MB_TYPEMASK) == MB_OKCANCEL ? answer : IDOK;
    });
    RECVAULTINITVARIABLES(0, 0, platform::dosPath(workDirectory).c_str(), "fuzz");
    std::atexit([] {
        std::remove(at("PWINDEX.INS").c_str());
        std::remove(at("PWTEMP.INS").c_str());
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
    const bool leftover = (data[0] & 1) != 0;
    answer = (data[0] & 2) != 0 ? IDCANCEL : IDOK;
    const Bytes index(data + 1, data + size);
    const Bytes leftoverBytes = {'o', 'l', 'd'};

    std::remove(at("PWTEMP.INS").c_str());
    writeBytes(at("PWINDEX.INS"), index);
    if (leftover) {
        writeBytes(at("PWTEMP.INS"), leftoverBytes);
    }

    const int16_t result = REORGINDEXFILE();
    if (leftover && answer == IDCANCEL) {
        check(result == -1);
        check(readBytes(at("PWINDEX.INS")) == index);
        check(readBytes(at("PWTEMP.INS")) == leftoverBytes);
        return 0;
    }
    check(result == 0);
    check(!exists(at("PWTEMP.INS")));
    const Bytes expected = liveRecords(index);
    check(readBytes(at("PWINDEX.INS")) == expected);
    check(readThroughLibrary() == expected);
    return 0;
}
