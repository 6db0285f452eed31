#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct Mapping {
    unsigned char byte;
    char32_t codePoint;
    const char* utf8;
};

const Mapping kMappings[] = {
    {0x41, U'A', "A"},
    {0x20, U' ', " "},
    {0xA3, 0x00A3, "\xC2\xA3"},     // pound sign
    {0x80, 0x20AC, "\xE2\x82\xAC"}, // euro sign
    {0x8A, 0x0160, "\xC5\xA0"},
    {0x96, 0x2013, "\xE2\x80\x93"},
    {0x9F, 0x0178, "\xC5\xB8"},
    // The five bytes the code page leaves unassigned are the control characters of that value.
    {0x81, 0x0081, "\xC2\x81"},
    {0x8D, 0x008D, "\xC2\x8D"},
    {0x8F, 0x008F, "\xC2\x8F"},
    {0x90, 0x0090, "\xC2\x90"},
    {0x9D, 0x009D, "\xC2\x9D"},
    {0xE9, 0x00E9, "\xC3\xA9"},
    {0xFF, 0x00FF, "\xC3\xBF"},
};

TEST(Text, BothWaysForEveryKindOfByte) {
    for (const Mapping& m : kMappings) {
        SCOPED_TRACE(static_cast<int>(m.byte));
        const std::string byte(1, static_cast<char>(m.byte));
        EXPECT_EQ(platform::cp1252ToCodePoint(m.byte), m.codePoint);
        EXPECT_EQ(platform::codePointToCp1252(m.codePoint), m.byte);
        EXPECT_EQ(platform::cp1252ToUtf8(byte), m.utf8);
        EXPECT_EQ(platform::utf8ToCp1252(m.utf8), byte);
    }
}

TEST(Text, EveryByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = platform::cp1252ToUtf8(byte);
        EXPECT_TRUE(platform::isValidUtf8(utf8)) << b;
        EXPECT_NE(platform::cp1252ToCodePoint(static_cast<unsigned char>(b)), 0xFFFDu) << b;
        EXPECT_EQ(platform::utf8ToCp1252(utf8), byte) << b;
        all += byte;
    }
    EXPECT_EQ(platform::utf8ToCp1252(platform::cp1252ToUtf8(all)), all);
}

TEST(Text, RefusesWhatCodePage1252CannotHold) {
    struct Refused {
        const char* text;
        bool validUtf8;
    };
    const Refused refused[] = {
        {"\xC4\x80", true},         // a character outside the code page
        {"\xC2\x80", true},         // a control character whose byte holds the euro sign
        {"\xF0\x9F\x98\x80", true}, // outside the basic plane
        {"\xFF", false},            // not UTF-8
        {"\xC3", false},            // cut short
        {"\xC0\xA3", false},        // overlong
        {"\xED\xA0\x80", false},    // a surrogate
    };
    for (const Refused& r : refused) {
        const std::string text = std::string("ok") + r.text;
        EXPECT_FALSE(platform::utf8ToCp1252(text).has_value()) << r.text;
        EXPECT_EQ(platform::isValidUtf8(text), r.validUtf8) << r.text;
    }
    EXPECT_EQ(platform::utf8ToCp1252(""), std::string());
    EXPECT_TRUE(platform::isValidUtf8(""));
}
} // namespace
