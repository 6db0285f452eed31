// The hooks that tests drive in the core areas, and the calls through which they read their
// state; nothing that ships calls them.
#include "platform/core_test_hooks.h"
#include "platform/drive_table.h"
#include "platform/exec.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/memory_blocks.h"
#include "platform/message_box.h"
#include "platform/path.h"
#include "platform/random_bytes.h"
#include "platform/test_hook_state.h"
#include "platform/write_document_reader.h"
#include <unistd.h>

using namespace platform::memory_blocks;

DWORD GlobalSize(HGLOBAL handle) {
    std::lock_guard lock(blockMutex);
    Block* block = find(handle);
    return block ? block->size : 0;
}

namespace platform {
using namespace drive_table;

int16_t currentDrive() {
    std::lock_guard lock(tableMutex);
    return static_cast<int16_t>(locked().current + 1);
}

void mapDrive(char letter, const std::string& hostDirectory) {
    int index = letterIndex(letter);
    if (index < 0 || index == driveC)
        return;
    std::lock_guard lock(tableMutex);
    DriveTable& t = locked();
    Drive& d = t.drives[index];
    if (hostDirectory.empty()) {
        d = Drive{};
        if (t.current == index) {
            t.current = driveC;
            if (chdir(t.drives[driveC].cwd.c_str()) != 0) {
                // The directory of C: has gone; the table keeps it, as DOS would.
            }
        }
        return;
    }
    std::string root = hostDirectory[0] == '/' ? normalise(hostDirectory)
                                               : normalise(processCwd() + "/" + hostDirectory);
    d.root = root;
    d.cwd = root;
}

void resetDrives() {
    std::lock_guard lock(tableMutex);
    resetLocked();
}

FileLayer* setFileLayer(FileLayer* layer) {
    FileLayer* previous = activeLayer == &systemLayer ? nullptr : activeLayer;
    activeLayer = layer ? layer : &systemLayer;
    return previous;
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(boxMutex);
    testHandler = std::move(handler);
}

void setDocumentViewer(const std::string& program) {
    std::lock_guard lock(viewerMutex);
    viewerSetting = program;
}

void setMimeAnswerTimeForTests(std::chrono::milliseconds wait) {
    mimeAnswerMs = static_cast<int>(wait.count());
}

unsigned long long systemRandomBytesGiven() {
    return randomBytesGiven;
}
} // namespace platform

namespace platform::test_hooks {
std::string hostPath(const char* dosPath) {
    return platform::hostPath(dosPath);
}

std::string documentViewer() {
    return platform::documentViewer();
}

bool desktopOpensWriteDocuments() {
    return platform::desktopOpensWriteDocuments();
}

std::string documentToOpen(const std::string& hostPath) {
    return platform::documentToOpen(hostPath);
}

std::optional<std::vector<WriteParagraph>> readWriteDocument(const std::vector<uint8_t>& bytes) {
    return platform::readWriteDocument(bytes);
}
} // namespace platform::test_hooks
