#include "platform/message_box.h"
#include "tests/support/message_box_recorder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using testing_support::MessageBoxRecorder;

TEST(MessageBoxTest, DefaultButtons) {
    struct Case {
        UINT flags;
        int16_t button;
    } cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, IDOK},      {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}, {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},  {MB_YESNOCANCEL | 0x0200, IDCANCEL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::defaultButton(c.flags), c.button) << std::hex << c.flags;
}

TEST(MessageBoxTest, TheRecorderAnswersFromItsScriptAndRecordsEveryBox) {
    MessageBoxRecorder recorder;
    recorder.answer({IDCANCEL, IDNO});
    EXPECT_EQ(MessageBox(7, "The file exist. Delete and create?", "TARVELIN v.3.1",
                         MB_OKCANCEL | MB_ICONQUESTION),
              IDCANCEL);
    EXPECT_EQ(MessageBox(7, "Save password-profile?", "TARVELIN v.3.1", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBox(0, "Error when writing file.", "", MB_OK | MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(recorder.boxes().size(), 3u);
    EXPECT_EQ(recorder.boxes()[0].owner, 7);
    EXPECT_EQ(recorder.boxes()[0].caption, "TARVELIN v.3.1");
    EXPECT_EQ(recorder.boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(recorder.boxes()[2].caption, "");
    EXPECT_EQ(recorder.texts()[1], "Save password-profile?");
}

TEST(MessageBoxTest, TheTestHandlerGoesBeforeTheBackend) {
    int shown = 0;
    platform::setMessageBoxBackend([&shown](const platform::MessageBoxRequest&) {
        ++shown;
        return IDNO;
    });
    {
        MessageBoxRecorder recorder;
        EXPECT_EQ(MessageBox(0, "t", "c", MB_YESNO), IDYES);
        EXPECT_EQ(shown, 0);
    }
    EXPECT_EQ(MessageBox(0, "t", "c", MB_YESNO), IDNO);
    EXPECT_EQ(shown, 1);
    platform::setMessageBoxBackend({});
}

// Without a handler or a backend a box goes to standard error as UTF-8.
TEST(MessageBoxTest, WithoutADisplayABoxIsWrittenToStandardError) {
    std::fflush(stderr);
    int saved = dup(2);
    FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), 2);
    int16_t answer =
        MessageBox(0, "Price \x80 5, \xa3 4", "TARVELIN v.3.1", MB_OKCANCEL | MB_DEFBUTTON2);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    EXPECT_EQ(answer, IDCANCEL);
    std::rewind(capture);
    char text[128] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, capture);
    std::fclose(capture);
    EXPECT_EQ(std::string(text, n), "TARVELIN v.3.1: Price \xe2\x82\xac 5, \xc2\xa3 4\n");
}

} // namespace
