// The store's file commands beside their floors, on indexes of 1,000, 10,000 and 100,000
// entries with every second one marked deleted. A floor is the same bytes moved by hand in this
// process: read what the command reads, write what it writes in one write, fsync and rename;
// for the Open and Delete lists, read the index and build the same lines from its bytes.
// The commands also flush the directory after each rename and the index after each append or
// mark; that cost is shown on its own line, so that durability stays visible.
//
// bench_store [--short]: --short runs each figure once (for CI), otherwise the median of
// paired runs is printed.
#include "bench/support/harness.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/path.h"
#include "platform/window.h"
#include "profiles/profile_store.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string entryFile(int i) {
    return "PW" + std::to_string(100000 + i % 900000) + ".QRL";
}

// An index of `entries` records, every second one marked deleted.
std::string indexBytes(int entries) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(entries) * 44);
    for (int i = 0; i < entries; ++i) {
        std::string record(44, '\0');
        const std::string name = "Profile " + std::to_string(i);
        const std::string file = entryFile(i);
        std::copy(name.begin(), name.end(), record.begin());
        std::copy(file.begin(), file.end(), record.begin() + 31);
        if (i % 2 == 1) {
            record[0] = '\0';
        }
        bytes += record;
    }
    return bytes;
}

std::string liveRecords(const std::string& index) {
    std::string live;
    for (std::size_t at = 0; at + 44 <= index.size(); at += 44) {
        if (index[at] != '\0') {
            live.append(index, at, 44);
        }
    }
    return live;
}

// Writes and flushes a file of the workspace, so that a timed run never pays for the
// write-back of what the untimed set-up wrote.
void writeFile(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0) {
        std::fprintf(stderr, "bench_store: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    ::close(fd);
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_store: %s failed\n", what);
        std::exit(1);
    }
}

// The floor's pieces, by hand.
std::string readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    check(fd >= 0, "open");
    // One read into a buffer of the file's size: the least that reading it can cost.
    struct stat st {};
    check(::fstat(fd, &st) == 0, "fstat");
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    check(::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "read");
    ::close(fd);
    return bytes;
}

void writeFsyncRename(const std::string& bytes, const std::string& temporary,
                      const std::string& target) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, "create");
    check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
    check(::fsync(fd) == 0, "fsync");
    ::close(fd);
    check(::rename(temporary.c_str(), target.c_str()) == 0, "rename");
}

void fsyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(fd >= 0 && ::fsync(fd) == 0, "directory fsync");
    ::close(fd);
}

// A list control that only counts its lines, for the Open and Delete lists.
int listedLines = 0;
LRESULT countingList(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LB_INSERTSTRING) {
        return listedLines++;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A program directory with its index, counter and the profile files the commands use.
class Workspace {
  public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "store-bench-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
        check(rv::bindRecvault(), "binding RECVAULT");
        dir = pattern;
        platform::setMessageBoxHandler([](const platform::MessageBoxRequest& box) {
            std::fprintf(stderr, "bench_store: message \"%s\"\n", box.text.c_str());
            return static_cast<int16_t>(IDOK);
        });
        const std::string dos = platform::dosPath(dir.string());
        std::strncpy(programDirectory.data(), dos.c_str(), programDirectory.size() - 1);
        std::strncpy(iniPath.data(), (dos + "\\TARVELIN.INI").c_str(), iniPath.size() - 1);
        rv::RECVAULTINITVARIABLES(0, 0, programDirectory.data(), "bench");
        resetToDefaultProfile();
        const ProfileFileBytes profile = encodeProfileFile(passwordProfile);
        profileBytes.assign(profile.data(), profile.size());
        WNDCLASS wc{};
        wc.lpfnWndProc = countingList;
        wc.lpszClassName = "BENCHLIST";
        RegisterClass(&wc);
        dialog = CreateWindow("BENCHLIST", "list", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
        CreateWindow("BENCHLIST", "", WS_CHILD, 0, 0, 10, 10, dialog, 101, 0, nullptr);
    }
    ~Workspace() {
        DestroyWindow(dialog);
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(dir, ignored);
    }
    void use(int entries) {
        index = indexBytes(entries);
        reset();
    }
    void reset() const {
        writeFile(dir / "PWINDEX.INS", index);
        writeFile(dir / "TARVELIN.INI", "[TARVELIN]\nUnique=000000\n");
        writeFile(dir / entryFile(0), profileBytes);
        std::error_code ignored;
        fs::remove(dir / "PW000001.QRL", ignored);
        fsyncDirectory(dir.string());
        profileFileCounter = 0;
    }
    std::string host(const char* name) const { return (dir / name).string(); }

    fs::path dir;
    std::string index;
    std::string profileBytes;
    HWND dialog = 0;
};

// The lines of the Open and Delete lists built by hand from the index's bytes: each entry's
// name, the bytes before its first zero in the name field.
// The lines the Open list shows: the first listableEntries entries' names.
std::vector<std::string> listLines(const std::string& index) {
    std::vector<std::string> lines;
    const std::size_t shown = std::min<std::size_t>(index.size() / 44, listableEntries);
    lines.reserve(shown);
    for (std::size_t at = 0; at + 44 <= index.size() && lines.size() < shown; at += 44) {
        lines.emplace_back(index.data() + at, strnlen(index.data() + at, 31));
    }
    return lines;
}

void print(const char* what, int entries, const bench::Paired& pair, const char* floor) {
    bench::printRatio(std::string(what) + " " + std::to_string(entries), pair, "us", floor);
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::parseArguments(argc, argv, "bench_store [--short]").quick;
    Workspace w;
    const std::string indexPath = w.host("PWINDEX.INS");
    const std::string copyPath = w.host("PWTEMP.INS");
    const std::string profilePath = w.host(entryFile(0).c_str());
    const std::string profileTemp = w.host("PW100000.TMP");
    const auto reset = [&] { w.reset(); };

    std::printf("bench_store: medians of %s; every second entry marked\n",
                quick ? "one run (--short)" : "paired runs");
    for (const int entries : {1000, 10000, 100000}) {
        w.use(entries);
        const int runs = quick ? 1 : entries >= 100000 ? 15 : 31;

        // Compaction as Delete runs it; floor: read the index, write the live records, fsync,
        // rename.
        const bench::Paired compaction = bench::timePaired(
            runs, reset, [] { check(rv::REORGINDEXFILE() == 0, "compaction"); },
            [&] { writeFsyncRename(liveRecords(readWhole(indexPath)), copyPath, indexPath); });
        print("compaction", entries, compaction, "read, write, fsync, rename");

        // The Open and Delete lists; floor: the same lines built from the index's bytes.
        const auto nothing = [] {};
        reset();
        const bench::Paired list = bench::timePaired(
            runs, nothing,
            [&] {
                listedLines = 0;
                fillProfileList(w.dialog, 101);
                // The lists hold the lines they can address.
                check(listedLines == std::min(entries, static_cast<int>(listableEntries)),
                      "listing");
            },
            [&] {
                check(listLines(readWhole(indexPath)).size() ==
                          static_cast<std::size_t>(
                              std::min(entries, static_cast<int>(listableEntries))),
                      "building the lines");
            });
        print("list (file work)", entries, list, "the same lines from the index's bytes");

        // Delete of one entry: mark (flushed), delete its file, compact. Floor: the compaction's.
        const bench::Paired remove = bench::timePaired(
            runs, reset,
            [] {
                char name[31];
                char fileName[13];
                readIndexEntry(0, name, fileName, 1);
                check(rv::DELETEFILE(fileName) == 0, "delete");
                check(rv::REORGINDEXFILE() == 0, "compaction");
            },
            [&] { writeFsyncRename(liveRecords(readWhole(indexPath)), copyPath, indexPath); });
        print("Delete", entries, remove, "read, write, fsync, rename");

        // Save as: a profile file through its temporary name and an appended entry; floor: the
        // profile file's write, fsync and rename.
        // An index beyond the lines the lists address takes no new entry.
        if (entries < listableEntries) {
            const bench::Paired saveAs = bench::timePaired(
                runs, reset, [] { check(saveProfileAs("Benchmark") == 1, "Save as"); },
                [&] { writeFsyncRename(w.profileBytes, profileTemp, profilePath); });
            print("Save as", entries, saveAs, "write, fsync, rename 1792 bytes");
        } else {
            std::printf("%-22s %7d entries   refused: beyond the %d lines the lists address\n",
                        "Save as", entries, static_cast<int>(listableEntries));
        }

        // Save over entry 0's file; same floor.
        const bench::Paired save = bench::timePaired(
            runs, reset, [] { check(saveProfile(0) == 1, "Save"); },
            [&] { writeFsyncRename(w.profileBytes, profileTemp, profilePath); });
        print("Save", entries, save, "write, fsync, rename 1792 bytes");

        // Open of entry 0: read its entry and its file; floor: reading the profile file.
        reset();
        const bench::Paired open = bench::timePaired(
            runs, nothing,
            [] {
                char name[31];
                char fileName[13];
                readIndexEntry(0, name, fileName, 0);
                check(readProfileFile(fileName) == 1, "Open");
            },
            [&] { check(readWhole(profilePath).size() == 1792, "reading"); });
        print("Open", entries, open, "read 1792 bytes");
    }
    // What durability adds beyond the floors: the directory flush after each rename (and for
    // Save as, the index flush after its append).
    const bench::Paired directory = bench::timePaired(
        quick ? 1 : 31, [] {}, [&] { fsyncDirectory(w.dir.string()); }, [] {});
    std::printf("one directory fsync    %10.1f us (added after every rename)\n", directory.subject);
    return 0;
}
