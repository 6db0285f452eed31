// The profile file's bytes and the decimal text rules, without any file.
#include "profiles/profile_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Writes `with` over the bytes from `at` on (std::string::replace trips a false alarm of the
// compiler's -Wrestrict at -O2).
void overwrite(std::string& bytes, std::size_t at, std::string_view with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string bytesOf(const PasswordProfile& profile) {
    const ProfileFileBytes bytes = encodeProfileFile(profile);
    return std::string(bytes.data(), bytes.size());
}

PasswordProfile defaultProfile() {
    resetToDefaultProfile();
    return passwordProfile;
}

std::string recordText(const std::string& bytes, int record) {
    return std::string(bytes.c_str() + record * 256);
}

// A marker profile, different from the default in every field, to see what decoding leaves.
PasswordProfile markerProfile() {
    PasswordProfile p = defaultProfile();
    p.passwordLength = 12;
    p.separateCase = 1;
    p.uniqueAll = 0;
    p.uniqueConsonants = 0;
    p.uniqueVowels = 0;
    p.uniqueDigits = 1;
    p.uniqueOther = 1;
    p.createMethod = 2;
    p.reseedPolicy = 2;
    return p;
}

bool sameProfile(const PasswordProfile& a, const PasswordProfile& b) {
    return bytesOf(a) == bytesOf(b);
}

TEST(ProfileFormat, DefaultProfileGivesItsSevenRecords) {
    const PasswordProfile p = defaultProfile();
    const std::string bytes = bytesOf(p);
    ASSERT_EQ(bytes.size(), 1792u);
    EXPECT_EQ(bytes.substr(0, 11), std::string("0700110031\0", 11));
    const char* texts[] = {p.validChars.data(), p.passwordMask.data(), p.consonants.data(),
                           p.vowels.data(),     p.digits.data(),       p.otherChars.data()};
    for (int r = 1; r < 7; ++r) {
        EXPECT_EQ(recordText(bytes, r), texts[r - 1]) << "record " << r;
    }
    // The writer fills every byte behind a text with zeros.
    for (int r = 0; r < 7; ++r) {
        const std::size_t end = r * 256 + recordText(bytes, r).size();
        EXPECT_EQ(bytes.substr(end, (r + 1) * 256 - end), std::string((r + 1) * 256 - end, '\0'))
            << "record " << r;
    }
    // The pound sign of the other characters is stored as the single byte 163.
    EXPECT_NE(recordText(bytes, 6).find('\xA3'), std::string::npos);
}

TEST(ProfileFormat, WrittenAndReadGivesEveryFieldBack) {
    PasswordProfile written = markerProfile();
    std::strcpy(written.validChars.data(), "ABCabc123");
    written.validChars[149] = '\0';
    PasswordProfile read = defaultProfile();
    const ProfileFileBytes bytes = encodeProfileFile(written);
    ASSERT_TRUE(decodeProfileFile(bytes, read));
    EXPECT_TRUE(sameProfile(read, written));
    EXPECT_EQ(read.passwordLength, 12);
    EXPECT_EQ(read.reseedPolicy, 2);
    EXPECT_STREQ(read.validChars.data(), "ABCabc123");
}

struct SettingsCase {
    const char* name;
    std::string settings;
    int16_t length;
    int16_t uniqueConsonants;
    int16_t reseedPolicy;
};

// Settings that are read, not refused.
const SettingsCase settingsCases[] = {
    {"plain", "0700110031", 7, 1, 1},
    {"blank before the length digit", " 700110031", 7, 1, 1},
    {"letter in a flag reads 0", "0700x10031", 7, 0, 1},
    {"reseed policy 0 is kept", "0700110030", 7, 1, 0},
    {"reseed policy 7 is kept", "0700110037", 7, 1, 7},
    {"bytes behind the zero are ignored", std::string("0700110032\0garbage", 18), 7, 1, 2},
};

TEST(ProfileFormat, SettingsAreReadByTheirPlaces) {
    for (const auto& c : settingsCases) {
        std::string bytes = bytesOf(defaultProfile());
        overwrite(bytes, 0, c.settings);
        PasswordProfile read = markerProfile();
        ASSERT_TRUE(decodeProfileFile(bytes, read)) << c.name;
        EXPECT_EQ(read.passwordLength, c.length) << c.name;
        EXPECT_EQ(read.uniqueConsonants, c.uniqueConsonants) << c.name;
        EXPECT_EQ(read.reseedPolicy, c.reseedPolicy) << c.name;
    }
}

struct DamageCase {
    const char* name;
    std::size_t offset; // where `patch` goes into the default profile's bytes
    std::string patch;
    std::size_t size = 1792; // the file is cut to this length
};

const DamageCase damageCases[] = {
    {"one byte short", 0, "", 1791},
    {"only the settings record", 0, "", 256},
    {"empty file", 0, "", 0},
    {"settings without their zero", 0, std::string(256, '1')},
    {"valid characters without their zero", 256, std::string(256, 'A')},
    {"other characters without their zero", 1536, std::string(256, '!')},
    {"valid characters one longer than their field", 256, std::string(151, 'A') + '\0'},
    {"mask one longer than its field", 512, std::string(26, 'C') + '\0'},
    {"consonants one longer than their field", 768, std::string(51, 'B') + '\0'},
    {"digits one longer than their field", 1280, std::string(11, '1') + '\0'},
    {"method 0, which no generation has", 8, "0"},
    {"method 4", 8, "4"},
    {"length 00", 0, "00"},
    {"length 26", 0, "26"},
    {"mask with a letter no class has", 512, std::string("CVCVCOX\0", 8)},
    {"consonant string holding a vowel", 768, std::string("BCDA\0", 5)},
};

TEST(ProfileFormat, DamagedFilesAreRefusedAndLeaveTheProfile) {
    for (const auto& c : damageCases) {
        std::string bytes = bytesOf(defaultProfile());
        overwrite(bytes, c.offset, c.patch);
        bytes.resize(c.size);
        const PasswordProfile before = markerProfile();
        PasswordProfile read = before;
        EXPECT_FALSE(decodeProfileFile(bytes, read)) << c.name;
        EXPECT_TRUE(sameProfile(read, before)) << c.name;
    }
}

TEST(ProfileFormat, TextsFillingTheirFieldsAreRead) {
    std::string bytes = bytesOf(defaultProfile());
    // A 150-character valid string drawn from the default pool is the longest allowed.
    std::string valid;
    while (valid.size() < 150) {
        valid += "ABCDEFGHIJ";
    }
    overwrite(bytes, 256, valid + '\0');
    PasswordProfile read = markerProfile();
    ASSERT_TRUE(decodeProfileFile(bytes, read));
    EXPECT_EQ(std::string(read.validChars.data()), valid);
}

TEST(ProfileFormat, AppendZeroPadded) {
    struct {
        int16_t value;
        int16_t width;
        const char* text;
    } cases[] = {{7, 2, "07"},    {25, 2, "25"},     {0, 1, "0"},  {3, 1, "3"},
                 {123, 2, "123"}, {42, 6, "000042"}, {-5, 2, "-5"}};
    for (const auto& c : cases) {
        std::string text = "x";
        appendZeroPadded(text, c.value, c.width);
        EXPECT_EQ(text, std::string("x") + c.text) << c.value << " width " << c.width;
    }
}

TEST(ProfileFormat, ExtractFieldStopsAtCountCapacityOrZero) {
    const std::string record("0712\0"
                             "345",
                             8);
    struct {
        int16_t start, count, capacity;
        const char* text;
    } cases[] = {{0, 2, 3, "07"}, {2, 1, 2, "1"}, {0, 5, 3, "07"},
                 {3, 4, 9, "2"},  {0, 2, 1, ""},  {7, 4, 9, "5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(extractField(record, c.start, c.count, c.capacity), c.text)
            << c.start << "," << c.count << "," << c.capacity;
    }
}

TEST(ProfileFormat, DecimalValueRules) {
    struct {
        const char* text;
        int32_t value;
    } cases[] = {{"000041", 41}, {" \t42x", 42}, {"+7", 7}, {"-12", -12},
                 {"abc", 0},     {"", 0},        {"-", 0},  {"99999999999", INT32_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(decimalValue(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ProfileFormat, ProfileFileNames) {
    struct {
        const char* name;
        bool valid;
    } cases[] = {{"PW000001.QRL", true},      {"PW999999.QRL", true},   {"pw000001.qrl", false},
                 {"PW00001.QRL", false},      {"PW0000011.QRL", false}, {"PW00000A.QRL", false},
                 {"..\\TARVELIN.INI", false}, {"/etc/passwd", false},   {"", false},
                 {"PW000001.QRLX", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isProfileFileName(c.name), c.valid) << c.name;
    }
}

} // namespace
