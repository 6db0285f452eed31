// store-driver DIR COMMAND [ARG]: one run of the program's store in the program directory DIR,
// without a window, for scripts/fault-sweep.sh to run under a tracer that makes system calls
// fail. Each run starts as the program does (RECVAULT set up, the counter read, the index made
// when missing) and then carries out one command; every message box goes to standard error and
// is answered with its default button, as a user pressing Return would.
//   start            start-up only
//   saveas NAME      Save as under NAME
//   save N           open entry N and Save it, changed
//   delete N         Delete entry N, confirmed
//   list             print each live whole entry: name, file name, and the file's bytes in hex
//                    ("-" for a file that cannot be read)
#include "generator/rules/password_profile.h"
#include "platform/dialog.h"
#include "platform/path.h"
#include "platform/ui/control_state.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "profiles/profile_commands.h"
#include "profiles/profile_store.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

LRESULT plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

template <std::size_t N> void setText(std::array<char, N>& buffer, const std::string& text) {
    buffer.fill('\0');
    text.copy(buffer.data(), N - 1);
}

std::string fileBytesInHex(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "-";
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string hex;
    for (const unsigned char c : bytes) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

int list(const std::string& directory) {
    std::ifstream in(directory + "/PWINDEX.INS", std::ios::binary);
    const std::string index{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::size_t at = 0; at + indexRecordSize <= index.size(); at += indexRecordSize) {
        const char* record = index.data() + at;
        if (record[0] == '\0') {
            continue;
        }
        const std::string name(record, strnlen(record, 31));
        const std::string file(record + 31, strnlen(record + 31, 13));
        std::printf("%s\t%s\t%s\n", name.c_str(), file.c_str(),
                    fileBytesInHex(directory + "/" + file).c_str());
    }
    return in || index.empty() ? 0 : 1;
}

// Delete through the Delete dialog's procedure, over a real list box.
void deleteEntry(int32_t n) {
    platform::ui::registerControlClasses();
    listDialogMode = 2;
    const HWND dialog = CreateWindow("DRIVER", "list", 0, 0, 0, 200, 200, 0, 0, 0, nullptr);
    CreateWindow("LISTBOX", "", WS_CHILD | LBS_NOTIFY | LBS_EXTENDEDSEL, 0, 0, 100, 100, dialog,
                 101, 0, nullptr);
    PROCLISTBOX(dialog, WM_INITDIALOG, 0, 0);
    SendDlgItemMessage(dialog, 101, LB_SETSEL, 1, MAKELPARAM(static_cast<WORD>(n), 0));
    PROCLISTBOX(dialog, WM_COMMAND, IDOK, 0);
    DestroyWindow(dialog);
}

int save(int32_t n) {
    std::array<char, 31> name{};
    std::array<char, 13> fileName{};
    if (!readIndexEntry(n, name.data(), fileName.data(), 0).read ||
        readProfileFile(fileName.data()) != 1) {
        return 1;
    }
    documentState.profileName = name;
    documentState.entryFile = fileName;
    documentState.indexRecord = n;
    documentState.isNew = 0;
    passwordProfile.passwordLength = passwordProfile.passwordLength == 25 ? 1 : 25;
    markDirty();
    return saveProfile(n) == 1 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: store-driver DIR start|saveas NAME|save N|delete N|list\n");
        return 2;
    }
    const std::string directory = argv[1];
    const std::string command = argv[2];
    const std::string argument = argc > 3 ? argv[3] : "";
    if (command == "list") {
        return list(directory);
    }
    if (::chdir(directory.c_str()) != 0) {
        std::perror(directory.c_str());
        return 2;
    }
    platform::resetDrives();
    if (!rv::bindRecvault()) {
        std::fprintf(stderr, "%s\n", rv::bindFailure().c_str());
        return 2;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = plainWindowProc;
    wc.lpszClassName = "DRIVER";
    RegisterClass(&wc);
    mainWindow = CreateWindow("DRIVER", "Quorrel", 0, 0, 0, 100, 100, 0, 0, 0, nullptr);
    setText(appCaption, appCaptionText);
    std::array<char, 256> here{};
    platform::currentDirectory(here.data(), static_cast<uint16_t>(here.size()));
    programDirectory = here;
    setText(iniPath, std::string(here.data()) + "\\TARVELIN.INI");
    rv::RECVAULTINITVARIABLES(mainWindow, 0, programDirectory.data(), appCaption.data());
    // Start-up, as the main window's creation does it.
    loadFileCounter();
    ensureProfileIndex();
    newProfile();
    if (command == "start") {
        return 0;
    }
    if (command == "saveas") {
        return saveProfileAs(argument.c_str()) == 1 ? 0 : 1;
    }
    const int32_t n = static_cast<int32_t>(std::strtol(argument.c_str(), nullptr, 10));
    if (command == "save") {
        return save(n);
    }
    if (command == "delete") {
        deleteEntry(n);
        return 0;
    }
    std::fprintf(stderr, "store-driver: unknown command %s\n", command.c_str());
    return 2;
}
