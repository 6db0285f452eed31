#pragma once
// What the store's tests share: a fresh program directory seen through the DOS view, RECVAULT
// bound and set up as the program does it, a main window for the caption, a recorder of
// message boxes, and helpers for the three file formats.
#include "generator/rules/password_profile.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "profiles/profile_store.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace store_test {

inline constexpr const char* kCaption = "TARVELIN v.3.1";

template <std::size_t N> void setText(std::array<char, N>& buffer, std::string_view text) {
    buffer.fill('\0');
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), N - 1));
}

// Writes `with` over the bytes from `at` on (std::string::replace trips a false alarm of the
// compiler's -Wrestrict at -O2).
inline void overwrite(std::string& bytes, std::size_t at, std::string_view with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// A 44-byte index entry with the name at byte 0 and the file name at byte 31.
inline std::string indexEntry(const std::string& name, const std::string& fileName) {
    std::string record(44, '\0');
    overwrite(record, 0, std::string_view(name).substr(0, 31));
    overwrite(record, 31, std::string_view(fileName).substr(0, 13));
    return record;
}

inline std::string profileBytes(const PasswordProfile& profile) {
    const ProfileFileBytes bytes = encodeProfileFile(profile);
    return std::string(bytes.data(), bytes.size());
}

inline std::string caption() {
    std::array<char, 128> text{};
    GetWindowText(mainWindow, text.data(), static_cast<int16_t>(text.size()));
    return text.data();
}

inline LRESULT plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// The main window of the tests: made once, its caption reset for each test.
inline HWND testMainWindow() {
    static const HWND window = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = plainWindowProc;
        wc.lpszClassName = "STORETEST";
        RegisterClass(&wc);
        return CreateWindow("STORETEST", "Quorrel", 0, 0, 0, 100, 100, 0, 0, 0, nullptr);
    }();
    return window;
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rv::bindRecvault());
        mainWindow = testMainWindow();
        ASSERT_NE(mainWindow, 0);
        SetWindowText(mainWindow, "Quorrel");
        setText(appCaption, kCaption);
        setText(programDirectory, dos.dosPath());
        setText(iniPath, dos.dosPath() + "\\TARVELIN.INI");
        rv::RECVAULTINITVARIABLES(mainWindow, 0, programDirectory.data(), appCaption.data());
        resetToDefaultProfile();
        documentState = DocumentState{};
        profileFileCounter = 0;
    }

    const testing_support::TempDirectory& dir() const { return dos.dir(); }
    // Puts the index on disk from its entries.
    void writeIndex(const std::vector<std::string>& entries) const {
        std::string bytes;
        for (const auto& e : entries) {
            bytes += e;
        }
        dir().write("PWINDEX.INS", bytes);
    }

    // Two saved profiles of the current options, "alpha" in PW000001.QRL and "beta" in
    // PW000002.QRL, their index, and the counter at 2, loaded.
    void writeTwoProfiles() {
        writeIndex({indexEntry("alpha", "PW000001.QRL"), indexEntry("beta", "PW000002.QRL")});
        dir().write("PW000001.QRL", profileBytes(passwordProfile));
        dir().write("PW000002.QRL", profileBytes(passwordProfile));
        dir().write("TARVELIN.INI", "[TARVELIN]\r\nUnique=000002\r\n");
        loadFileCounter();
    }

    testing_support::DosDirectory dos;
    testing_support::MessageBoxRecorder boxes;
};

} // namespace store_test
