#include "app/main_window.h"

#include "app/commands.h"
#include "app/help_about.h"
#include "app/image_buttons.h"
#include "app/open_at_start.h"
#include "app/panel_commands.h"
#include "app/password_mark.h"
#include "app/quorrel_settings.h"
#include "app/tooltips.h"
#include "generator/engines/drawing_list.h"
#include "generator/panel/batch_painting.h"
#include "platform/clipboard.h"
#include "platform/context_menu.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/path.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "profiles/profile_store.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kClassName = "TARVELIN";
constexpr const char* kBitmapNames[] = {"UP1", "UP2", "UP3", "DOWN1", "DOWN2", "DOWN3"};

template <std::size_t N> void copyText(std::array<char, N>& to, const std::string& from) {
    to.fill(0);
    std::copy_n(from.begin(), std::min(from.size(), N - 1), to.begin());
}

LRESULT onCreate(HWND window) {
    rv::RECVAULTINITVARIABLES(window, 0, programDirectory.data(), appCaption.data());
    mainWindow = window;
    // The class record publishes the window for a later second start.
    SetClassWord(window, GCW_CBCLSEXTRA, window);
    acceleratorTable = LoadAccelerators(appInstance, "ACCTABLE");
    centreWindow(window, HWND_TOP);
    passwordFont =
        CreateFont(18, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Fixedsys");
    mainBitmap = LoadBitmap(appInstance, "MAIN");
    for (int i = 0; i < 3; ++i) {
        upBitmaps[i] = LoadBitmap(appInstance, kBitmapNames[i]);
    }
    for (int i = 0; i < 3; ++i) {
        downBitmaps[i] = LoadBitmap(appInstance, kBitmapNames[3 + i]);
    }
    createImageButtons();
    describePanel(window);
    describeTooltips(window);
    loadQuorrelSettings();
    describeGenerator(window);
    loadFileCounter();
    // A fresh program directory gets an empty profile index, so that a first Save as works.
    ensureProfileIndex();
    newProfile();
    openLastProfileAtStart();
    return 0;
}

LRESULT onDestroy(HWND window) {
    // A password copied by this program does not outlive it on the clipboard.
    platform::clearCopiedSecret();
    forgetPanel(window);
    forgetTooltips(window);
    freeImageButtons(imageButtons);
    imageButtons = 0;
    DeleteObject(passwordFont);
    DeleteObject(mainBitmap);
    for (HBITMAP& b : upBitmaps) {
        DeleteObject(b);
    }
    for (HBITMAP& b : downBitmaps) {
        DeleteObject(b);
    }
    PostQuitMessage(0);
    return 0;
}

LRESULT onPaint(HWND window) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    const HDC memoryDc = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memoryDc, mainBitmap);
    BitBlt(dc, 0, 0, 458, 250, memoryDc, 0, 0, SRCCOPY);
    paintPasswords(window, dc);
    drawPasswordMark(dc);
    SelectObject(memoryDc, old);
    DeleteDC(memoryDc);
    EndPaint(window, &paint);
    return 0;
}

} // namespace

BOOL registerMainClass(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MAINWNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, kClassName);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = kClassName;
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc);
}

void takeProgramDirectory() {
    std::array<char, 256> directory{};
    if (platform::currentDirectory(directory.data(), static_cast<uint16_t>(directory.size())) !=
        0) {
        directory.fill(0);
    }
    programDirectory = directory;
    // A TARVELIN.INI brought from a FAT disk in another case is the INI file.
    const std::string ini = pathInDirectory(programDirectory.data(), "TARVELIN.INI");
    copyText(iniPath, platform::nameAsFound(ini.c_str()).value_or(ini));
}

BOOL initInstance(HINSTANCE instance, int16_t showCommand) {
    dialogAccepted = 0;
    documentState.isDirty = 0;
    documentState.isNew = 0;
    dialogActive = 0;
    copyText(appCaption, appCaptionText);
    takeProgramDirectory();
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);
    appInstance = instance;
    lastSeed = 0;
    const HWND window =
        CreateWindow(kClassName, "Quorrel", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 459,
                     290, 0, 0, appInstance, nullptr);
    mainWindow = window;
    if (window == 0) {
        return 0;
    }
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);
    return 1;
}

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return onCreate(window);
    case WM_DESTROY:
        return onDestroy(window);
    case WM_PAINT:
        return onPaint(window);
    case WM_CLOSE:
        // Only a confirmed Exit closes the window; any other close request is ignored.
        if (exitConfirmed == 1) {
            DestroyWindow(window);
        }
        return 0;
    case WM_COMMAND:
        if (!panelCommand(window, wParam)) {
            dispatchCommand(window, wParam);
        }
        rememberLastProfile();
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE) {
            PostMessage(window, WM_COMMAND, IDM_EXIT, 0);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        imageButtonPress(window, lParam);
        panelMouse(window, lParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_KEYDOWN:
        if (panelKey(window, wParam)) {
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_CONTEXTMENU:
        panelContextMenu(window, lParam);
        return 0;
    case WM_MOUSEMOVE:
        return imageButtonMove(lParam);
    case WM_LBUTTONUP:
        return imageButtonRelease(window, lParam);
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
