// The image-button records: the list through handles, the strict hit test, freeing by id.
#include "app/image_buttons.h"
#include "platform/memory.h"
#include "shell/shell_state.h"

#include <gtest/gtest.h>

namespace {

HGLOBAL newBlock(DWORD bytes) {
    return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
}

HGLOBAL newButton(uint16_t id, int16_t left, int16_t top, int16_t width, int16_t height) {
    const HGLOBAL b = newBlock(sizeof(ImageButton));
    EXPECT_EQ(initImageButton(b, 1, id, 0, 0, left, top, width, height, 0), 1);
    return b;
}

ImageButton read(HGLOBAL block) {
    const auto* p = static_cast<const ImageButton*>(GlobalLock(block));
    EXPECT_NE(p, nullptr);
    ImageButton copy = *p;
    GlobalUnlock(block);
    return copy;
}

struct HitCase {
    int16_t x, y;
    bool inside;
};

TEST(ImageButtonHitTest, BordersOfTheSafeAreOutside) {
    const ImageButton safe{1, IDB_NEXT, 0, 0, 11, 47, 151, 156, 0, {}, 0};
    const HitCase cases[] = {
        {11, 100, false},   {12, 100, true},  {161, 100, true}, {162, 100, false},
        {100, 47, false},   {100, 48, true},  {100, 202, true}, {100, 203, false},
        {12, 48, true},     {161, 202, true}, {11, 47, false},  {162, 203, false},
        {-100, 100, false}, {100, -5, false},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(insideImageButton(safe, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(ImageButtonHitTest, SumsWrapInSixteenBits) {
    // left + width overflows 16 bits and becomes negative: nothing is inside.
    const ImageButton wide{1, 1, 0, 0, 32000, 0, 1000, 100, 0, {}, 0};
    EXPECT_FALSE(insideImageButton(wide, 32100, 50));
    EXPECT_FALSE(insideImageButton(wide, 32767, 50));
}

TEST(ImageButtonList, AppendsInOrderAndRefusesADuplicateId) {
    const HGLOBAL list = newBlock(sizeof(ImageButtonList));
    const HGLOBAL a = newButton(9101, 11, 9, 436, 29);
    const HGLOBAL b = newButton(9102, 11, 212, 436, 29);
    const HGLOBAL twin = newButton(9101, 0, 0, 10, 10);
    EXPECT_EQ(addImageButton(list, a), 1);
    EXPECT_EQ(addImageButton(list, b), 1);
    EXPECT_EQ(addImageButton(list, twin), 0);
    EXPECT_EQ(read(a).next, b);
    EXPECT_EQ(read(b).next, 0);
    EXPECT_EQ(findImageButton(list, 9101), a);
    EXPECT_EQ(findImageButton(list, 9102), b);
    EXPECT_EQ(findImageButton(list, 9103), 0);
    GlobalFree(twin);
    freeImageButtons(list);
}

TEST(ImageButtonList, InitWritesEveryFieldAndClearsTheText) {
    const HGLOBAL b = newBlock(sizeof(ImageButton));
    auto* p = static_cast<ImageButton*>(GlobalLock(b));
    p->text[0] = 'x';
    p->spare = 7;
    GlobalUnlock(b);
    ASSERT_EQ(initImageButton(b, 1, 9103, 5, 6, 11, 47, 151, 156, 0), 1);
    const ImageButton r = read(b);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.commandId, 9103);
    EXPECT_EQ(r.upBitmap, 5);
    EXPECT_EQ(r.downBitmap, 6);
    EXPECT_EQ(r.left, 11);
    EXPECT_EQ(r.top, 47);
    EXPECT_EQ(r.width, 151);
    EXPECT_EQ(r.height, 156);
    EXPECT_EQ(r.text[0], 0);
    EXPECT_EQ(r.spare, 0);
    GlobalFree(b);
}

TEST(ImageButtonList, BadHandlesReportZero) {
    EXPECT_EQ(initImageButton(0, 1, 1, 0, 0, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(addImageButton(0, 0), 0);
    EXPECT_EQ(findImageButton(0, 9101), 0);
    EXPECT_EQ(pressImageButton(0, 50, 50), 0);
    EXPECT_EQ(releaseImageButton(0, 50, 50), 0);
}

TEST(ImageButtonList, CreateBuildsTheThreeButtonsAndFreeReleasesEveryBlock) {
    createImageButtons();
    ASSERT_NE(imageButtons, 0);
    struct Row {
        uint16_t id;
        int16_t left, top, width, height;
    };
    const Row rows[] = {{9101, 11, 9, 436, 29}, {9102, 11, 212, 436, 29}, {9103, 11, 47, 151, 156}};
    HGLOBAL expectedNext = 0;
    HGLOBAL handles[3] = {};
    for (int i = 0; i < 3; ++i) {
        handles[i] = findImageButton(imageButtons, rows[i].id);
        ASSERT_NE(handles[i], 0) << rows[i].id;
        const ImageButton b = read(handles[i]);
        EXPECT_EQ(b.left, rows[i].left);
        EXPECT_EQ(b.top, rows[i].top);
        EXPECT_EQ(b.width, rows[i].width);
        EXPECT_EQ(b.height, rows[i].height);
        EXPECT_EQ(b.upBitmap, upBitmaps[i]);
        EXPECT_EQ(b.downBitmap, downBitmaps[i]);
    }
    EXPECT_EQ(read(handles[0]).next, handles[1]);
    EXPECT_EQ(read(handles[1]).next, handles[2]);
    EXPECT_EQ(read(handles[2]).next, expectedNext);
    freeImageButtons(imageButtons);
    for (const HGLOBAL h : handles) {
        EXPECT_EQ(GlobalLock(h), nullptr);
    }
    EXPECT_EQ(GlobalLock(imageButtons), nullptr);
    imageButtons = 0;
}

} // namespace
