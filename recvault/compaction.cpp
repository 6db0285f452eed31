// Compaction of the profile index: the live records of PWINDEX.INS are copied, in their order,
// into PWTEMP.INS, which then takes the index's place in one atomic rename. Until that rename
// the index stays exactly as it was, so a failure or a crash at any point loses no entry.
#include "platform/file.h"
#include "recvault/library_state.h"
#include "recvault/recvault.h"

namespace {

constexpr const char* kIndexName = "PWINDEX.INS";
constexpr const char* kTemporaryName = "PWTEMP.INS";
constexpr uint16_t kRecordSize = 44;
// Bytes 0 and 31 begin a record's name and file name; a record whose name begins with 0 is
// marked deleted.
constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kFileNameOffset = 31;

// The open files of one run; whatever is still open at the end is closed, and a temporary
// index that this run created is removed unless it has become the index.
class CompactionRun {
  public:
    CompactionRun() = default;
    CompactionRun(const CompactionRun&) = delete;
    CompactionRun& operator=(const CompactionRun&) = delete;
    ~CompactionRun() {
        closeHandle(temporary);
        closeHandle(index);
        if (temporaryCreated) {
            // Removal of a copy that never became the index is housekeeping, not news for the
            // user: the failure that stopped the run has already been told.
            platform::deleteFile(kTemporaryName);
        }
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
};

// A short read is the end of the file only if nothing follows it; a read that broke off after
// some bytes reports its failure on the next read.
bool isTheEnd(int16_t index) {
    char probe[1];
    const int16_t more = READINDEXFILE(index, probe, sizeof probe);
    if (more > 0) {
        recvault::fail(recvault::kReadError);
    }
    return more == 0;
}

// Copies every live record; false after a read or write failure, short writes included (a full
// disk must not yield an incomplete index).
bool copyLiveRecords(int16_t index, int16_t temporary) {
    RecVaultRecord record{};
    for (;;) {
        record.bytes[kNameOffset] = '\0';
        record.bytes[kFileNameOffset] = '\0';
        const int16_t read = READINDEXFILE(index, record.bytes, kRecordSize);
        if (read == -1) {
            return false; // READINDEXFILE has shown its message
        }
        if (read == 0) {
            return true;
        }
        if (read < kRecordSize) {
            return isTheEnd(index); // a trailing piece shorter than a record is dropped
        }
        if (record.bytes[kNameOffset] == '\0') {
            continue; // marked deleted
        }
        const int16_t written = WRITEINDEXFILE(temporary, record, kRecordSize);
        if (written == -1) {
            return false; // WRITEINDEXFILE has shown its message
        }
        if (written != kRecordSize) {
            recvault::fail(recvault::kWriteError);
            return false;
        }
    }
}

} // namespace

extern "C" int16_t REORGINDEXFILE() {
    if (CHANGEDIR(recvault::state().indexDirectory.data()) != 0) {
        return -1;
    }
    CompactionRun run;
    run.index = OPENINDEXFILE(kIndexName, OF_READ);
    if (run.index < 0) {
        return -1;
    }
    if (POSITIONINDEXFILE(run.index, 0, 0) == -1) {
        return -1;
    }
    // A leftover temporary index brings the question first; after Cancel it stays untouched.
    if (CREATEINDEXFILE(kTemporaryName) < 0) {
        return -1;
    }
    run.temporaryCreated = true;
    run.temporary = OPENINDEXFILE(kTemporaryName, OF_WRITE);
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
    CompactionRun::closeHandle(run.index);
    // One atomic step replaces the index; a failed rename leaves the old index whole and, as
    // before, shows no message.
    if (platform::renameFile(kTemporaryName, kIndexName) != 0) {
        return -1;
    }
    run.temporaryCreated = false;
    return 0;
}
