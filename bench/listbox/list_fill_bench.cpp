// Times the Open dialog from DialogBox until its list, filled from the index by
// fillProfileList, has been drawn with every entry in it, beside its floor: a plain list widget
// filled with the same lines, built from the same index bytes, and drawn. The fill must grow
// linearly with the entries; the largest index must show within one second.
#include "bench/support/harness.h"
#include "platform/dialog.h"
#include "platform/instance.h"
#include "platform/message_box.h"
#include "platform/path.h"
#include "platform/qt/qt_control.h"
#include "platform/test_hook.h"
#include "profiles/profile_store.h"
#include "recvault/import/recvault_import.h"
#include "resources/program_resources.h"
#include "shell/shell_state.h"

#include <QListWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t largest = 100000;
constexpr double limitMilliseconds = 1000.0;

std::string indexBytes(int32_t entries) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(entries) * 44);
    for (int32_t i = 0; i < entries; ++i) {
        std::string record(44, '\0');
        const std::string name = "Profile " + std::to_string(i);
        const std::string file = "PW" + std::to_string(100000 + i % 900000) + ".QRL";
        std::copy(name.begin(), name.end(), record.begin());
        std::copy(file.begin(), file.end(), record.begin() + 31);
        bytes += record;
    }
    return bytes;
}

BOOL listProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        fillProfileList(dialog, 101);
        return TRUE;
    }
    return FALSE;
}

struct Fill {
    double milliseconds = 0;
    int lines = 0;
};

// One Open dialog over an index of `entries`: the time until its list was drawn.
Fill timeFill(const fs::path& dir, int32_t entries) {
    std::ofstream(dir / "PWINDEX.INS", std::ios::binary | std::ios::trunc) << indexBytes(entries);
    Fill fill;
    const auto start = std::chrono::steady_clock::now();
    platform::setOpenedHook([&](const platform::OpenedWindow& w) {
        auto* list =
            static_cast<QListWidget*>(platform::qt::controlWidget(GetDlgItem(w.window, 101)));
        if (list) {
            list->grab(); // laid out and drawn, as it shows
            fill.lines = list->count();
        }
        fill.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        EndDialog(w.window, 1);
    });
    DialogBox(1, "LISTBOX1", 0, listProc);
    platform::setOpenedHook({});
    return fill;
}

// The floor: the index read, its entries' names built into lines, a plain list widget filled
// with them and drawn.
double timePlainList(const fs::path& dir, int32_t entries) {
    return bench::microseconds([&] {
               std::ifstream in(dir / "PWINDEX.INS", std::ios::binary);
               const std::string index((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
               // The same lines the dialog's list shows: the first listableEntries.
               const int32_t shown = std::min(entries, listableEntries);
               QStringList lines;
               lines.reserve(shown);
               for (std::size_t at = 0; at + 44 <= index.size() && lines.size() < shown; at += 44) {
                   lines.append(QString::fromLatin1(
                       index.data() + at, static_cast<qsizetype>(strnlen(index.data() + at, 31))));
               }
               // Uniform item sizes, as a list of this many lines wants (the dialog's has them).
               QListWidget list;
               list.setUniformItemSizes(true);
               list.addItems(lines);
               list.grab();
           }) /
           1000.0;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::parseArguments(argc, argv, "bench_list_fill [--short]").quick;
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (!platform::startToolkit() || !rv::bindRecvault()) {
        std::fputs("bench_list_fill: no toolkit or no RECVAULT\n", stderr);
        return 1;
    }
    registerProgramResources();
    std::string pattern = (fs::temp_directory_path() / "list-fill-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    const fs::path dir = pattern;
    platform::setMessageBoxHandler(
        [](const platform::MessageBoxRequest&) { return static_cast<int16_t>(IDOK); });
    const std::string dos = platform::dosPath(dir.string());
    std::strncpy(programDirectory.data(), dos.c_str(), programDirectory.size() - 1);
    rv::RECVAULTINITVARIABLES(0, 0, programDirectory.data(), "bench");

    const std::vector<int32_t> sizes = quick ? std::vector<int32_t>{10000, largest}
                                             : std::vector<int32_t>{1000, 10000, 30000, largest};
    std::printf("bench_list_fill: the Open dialog's list filled and drawn\n");
    Fill last;
    double tenThousand = 0;
    bool whole = true;
    for (const int32_t n : sizes) {
        const Fill f = timeFill(dir, n);
        const double plain = timePlainList(dir, n);
        // The list shows the lines it can address, the first listableEntries.
        const int32_t lines = std::min(n, listableEntries);
        whole = whole && f.lines == lines;
        bench::printRatio(
            std::to_string(n) + " entries" + (f.lines == lines ? "" : " (lines missing)"),
            {f.milliseconds, plain}, "ms", "a plain list widget, the same lines, uniform sizes");
        if (n == 10000) {
            tenThousand = f.milliseconds;
        }
        last = f;
    }
    std::printf("100,000 entries: %.1f ms, limit %.0f ms (%s); 10x the entries took %.1fx the "
                "time\n",
                last.milliseconds, limitMilliseconds,
                last.milliseconds <= limitMilliseconds ? "within" : "OVER",
                tenThousand > 0 ? last.milliseconds / tenThousand : 0.0);
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(dir, ignored);
    return whole ? 0 : 1;
}
