// Compaction of the profile index: the live records of PWINDEX.INS are copied, in their order,
// into PWTEMP.INS, which then takes the index's place in one atomic rename, all under the
// index's lock. Until that rename the index stays exactly as it was, so a failure or a crash at
// any point loses no entry.
#include "platform/file.h"
#include "platform/path.h"
#include "recvault/library_state.h"
#include "recvault/recvault.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kIndexName = "PWINDEX.INS";
constexpr const char* kTemporaryName = "PWTEMP.INS";
constexpr uint16_t kRecordSize = 44;
// Byte 0 begins a record's name; a record whose name begins with 0 is marked deleted.
constexpr std::size_t kNameOffset = 0;

// The open files of one run; whatever is still open at the end is closed, and a temporary
// index that this run created is removed unless it has become the index.
class CompactionRun {
  public:
    CompactionRun() = default;
    CompactionRun(const CompactionRun&) = delete;
    CompactionRun& operator=(const CompactionRun&) = delete;
    ~CompactionRun() {
        closeHandle(temporary);
        if (temporaryCreated) {
            // Removal of a copy that never became the index is housekeeping, not news for the
            // user: the failure that stopped the run has already been told. It goes while the
            // index is still locked, so no other copy's run has begun a copy of its own.
            platform::deleteFile(temporaryName.c_str());
        }
        closeHandle(index);
    }

    static void closeHandle(int16_t& handle) {
        if (handle >= 0) {
            CLOSEINDEXFILE(handle);
            handle = -1;
        }
    }

    int16_t index = -1;
    int16_t temporary = -1;
    bool temporaryCreated = false;
    std::string temporaryName;
};

// The index is read in blocks of whole records, and the live records of each block go to the
// copy in one write: one system call per block, not per record, and memory of one block
// whatever the size of the index.
constexpr unsigned long kBlockSize = 4096ul * kRecordSize;

// Writes the live records gathered; false after the message when the disk took fewer.
bool writeLive(int16_t temporary, std::vector<char>& live) {
    if (live.empty()) {
        return true;
    }
    const long size = static_cast<long>(live.size());
    const long written = platform::writeBlock(temporary, live.data(), live.size());
    live.clear();
    if (written != size) {
        recvault::fail(recvault::kWriteError);
        return false;
    }
    return true;
}

// Copies every live record; false after a read or write failure, short writes included (a full
// disk must not yield an incomplete index). A trailing piece shorter than a record is dropped.
bool copyLiveRecords(int16_t index, int16_t temporary) {
    std::vector<char> block(kBlockSize);
    std::vector<char> live;
    live.reserve(kBlockSize);
    std::size_t carried = 0; // bytes of a record begun in the block before
    for (;;) {
        const long read = platform::readBlock(index, block.data() + carried, kBlockSize - carried);
        if (read < 0) {
            recvault::fail(recvault::kReadError);
            return false;
        }
        if (read == 0) {
            break; // the end of the file
        }
        const std::size_t have = carried + static_cast<std::size_t>(read);
        const std::size_t whole = have - have % kRecordSize;
        for (std::size_t at = 0; at < whole; at += kRecordSize) {
            const char* record = block.data() + at;
            if (record[kNameOffset] != '\0') { // a first byte of 0 marks a deleted record
                live.insert(live.end(), record, record + kRecordSize);
            }
        }
        carried = have - whole;
        std::copy(block.data() + whole, block.data() + have, block.data());
        if (!writeLive(temporary, live)) {
            return false;
        }
    }
    return true;
}

// How long the compaction waits for another copy's change of the index.
constexpr int32_t kLockWait = 5000; // milliseconds

// Takes the index's lock for the copy and the rename, so that no change of another copy of the
// program falls between them. An index replaced meanwhile (by another copy's compaction) is
// opened again, as the one to copy is the one the name holds. False after the message.
bool lockIndex(int16_t& index, const char* name) {
    for (int round = 0; round < 8; ++round) {
        const int16_t locked = platform::lockFile(index, name, kLockWait);
        if (locked == 0) {
            return true;
        }
        if (locked < 0) {
            break;
        }
        _lclose(index); // it was only read
        index = OPENINDEXFILE(name, OF_READ);
        if (index < 0) {
            return false;
        }
    }
    recvault::fail(recvault::kOpenError);
    return false;
}

} // namespace

extern "C" int16_t REORGINDEXFILE() {
    if (CHANGEDIR(recvault::state().indexDirectory.data()) != 0) {
        return -1;
    }
    // A folder from a FAT disk holds the index, and maybe a leftover copy, in any case: they
    // are used under the names they have, so no second index appears beside the first.
    const std::optional<std::string> indexName = platform::nameAsFound(kIndexName);
    if (!indexName) {
        return recvault::fail(recvault::kOpenError);
    }
    CompactionRun run;
    run.index = OPENINDEXFILE(indexName->c_str(), OF_READ);
    if (run.index < 0) {
        return -1;
    }
    // The whole run holds the index's lock: another copy's change or compaction waits, so its
    // copy is neither written over nor made from an index that changes meanwhile.
    if (!lockIndex(run.index, indexName->c_str())) {
        return -1;
    }
    const std::optional<std::string> temporaryName = platform::nameAsFound(kTemporaryName);
    if (!temporaryName) {
        return recvault::fail(recvault::kCreateError);
    }
    run.temporaryName = *temporaryName;
    // A leftover copy that is no file (a link, a FIFO, a socket) is no copy of this library's
    // and would make every compaction fail: its name is removed, while the lock is held, and
    // the link is never followed nor the FIFO opened, so nothing it points at is touched. A
    // leftover that is a file brings the question below, as ever.
    if (platform::nameKind(temporaryName->c_str()) == platform::NameKind::otherFile &&
        platform::deleteFile(temporaryName->c_str()) != 0) {
        return recvault::fail(recvault::kCreateError); // no copy can be made in its place
    }
    if (POSITIONINDEXFILE(run.index, 0, 0) == -1) {
        return -1;
    }
    // A leftover temporary index brings the question first; after Cancel it stays untouched.
    if (CREATEINDEXFILE(temporaryName->c_str()) < 0) {
        return -1;
    }
    run.temporaryCreated = true;
    run.temporary = OPENINDEXFILE(temporaryName->c_str(), OF_WRITE);
    if (run.temporary < 0) {
        return -1;
    }
    if (!copyLiveRecords(run.index, run.temporary)) {
        return -1;
    }
    // The copy reaches the disk before it replaces the index, so a crash after the rename
    // cannot leave a short index behind.
    if (platform::flushFile(run.temporary) != 0) {
        return recvault::fail(recvault::kWriteError);
    }
    const int16_t temporary = run.temporary;
    run.temporary = -1;
    if (CLOSEINDEXFILE(temporary) != 0) {
        return -1;
    }
    // The index stays open, and with it locked, until its copy has taken its place: no other
    // copy of the program changes it in between. One atomic step replaces the index, and the
    // directory is flushed so the new index survives a crash; a failed rename leaves the old
    // index whole and, as before, shows no message.
    const int16_t renamed = platform::renameFile(temporaryName->c_str(), indexName->c_str());
    if (renamed >= 0) {
        run.temporaryCreated = false; // the copy is the index now
    }
    return renamed == 0 ? 0 : -1;
}
