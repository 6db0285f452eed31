// tarvelin-gen's short forms and passphrases as a terminal user meets them: -l N, --every-kind,
// --exclude=CHARS, --words[=N] and --separator=S, alone, together, with FIELD=VALUE, a saved
// profile and a count, and every line they refuse.
#include "generator/engines/passphrase_words.h"
#include "generator/rules/default_pools.h"
#include "tests/generator/chi_square.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {
// The 82 characters of -l: the whole mixed pool without the space and the pound sign.
std::string strongCharacters() {
    // The code below needs a string with no character twice in it only for its size: 82 is what
    // the strength figures further down are worked out from.
    std::string kept;
    for (const char ch : poolAllMixed) {
        // Both sides of the second comparison are plain char, so the byte 0xA3 matches itself
        // whether char is signed or unsigned on the platform.
        if (ch != ' ' && ch != '\xA3') {
            kept += ch;
        }
    }
    return kept;
}

// An empty line passes, because find_first_not_of finds nothing in it; callers that care about the
// length check it separately.
bool onlyFrom(const std::string& line, const std::string& characters) {
    return line.find_first_not_of(characters) == std::string::npos;
}

// Capital, small letter, digit, other character.
int kindsIn(const std::string& line) {
    const bool capital =
        std::any_of(line.begin(), line.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const bool small =
        std::any_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const bool digit =
        std::any_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Whatever is not an ASCII letter or digit counts here, including a space or a byte above
    // 0x7F, so the four kinds together cover any character a line can hold.
    const bool other =
        line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") !=
        std::string::npos;
    // The bools add up as 0 or 1, so the result runs from 0 for an empty line to 4: "abc" gives 1
    // and "Ab1!" gives 4.
    return capital + small + digit + other;
}

TEST(ShortFormsTest, LengthGivesStrongPasswordsOfThatLength) {
    // The bare 5 after the option's own value is the count, hence five lines of 20 characters.
    const ToolRun run = runTarvelinGen({"-l", "20", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u);
    for (const std::string& line : run.lines) {
        EXPECT_EQ(line.size(), 20u);
        EXPECT_TRUE(onlyFrom(line, strongCharacters())) << line;
    }
    EXPECT_EQ(strongCharacters().size(), 82u);
    // Four spellings of the same request: value attached, after "=", as the next argument, and
    // with a leading zero, which still means 5. None gives a count, so 8 lines are expected.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-l5"}, {"--length=5"}, {"--length", "5"}, {"-l", "05"}}) {
        const ToolRun same = runTarvelinGen(args);
        ASSERT_EQ(same.status, 0) << same.err;
        ASSERT_EQ(same.lines.size(), 8u);
        EXPECT_EQ(same.lines[0].size(), 5u) << args[0];
    }
}

TEST(ShortFormsTest, AssignmentsComeAfterTheShortFormsWhereverTheyStand) {
    // The two orders must agree on 12. If arguments were simply applied from left to right, the
    // second one would give passwords of 10.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-l", "10", "passwordLength=12"},
          {"passwordLength=12", "-l", "10"}}) {
        const ToolRun run = runTarvelinGen(args);
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string& line : run.lines) {
            EXPECT_EQ(line.size(), 12u) << line;
        }
    }
    // The assignment replaces only the characters that -l would draw from. The length still comes
    // from -l, so both settings show in the result: 9 characters, all from xyz.
    const ToolRun own = runTarvelinGen({"validChars=xyz", "-l", "9", "-n", "3"});
    ASSERT_EQ(own.lines.size(), 3u);
    for (const std::string& line : own.lines) {
        EXPECT_TRUE(onlyFrom(line, "xyz")) << line;
        EXPECT_EQ(line.size(), 9u);
    }
}

TEST(ShortFormsTest, StrengthCountsWhatTheShortFormsDraw) {
    // The arguments are taken by value so that --strength can be appended to a copy. The status
    // check has to be EXPECT, since the ASSERT macros return without a value and cannot stand in a
    // lambda that returns a string. With no output the result is an empty string, which fails the
    // caller's comparison instead of reading past an empty vector.
    const auto strength = [](std::vector<std::string> args) {
        args.push_back("--strength");
        const ToolRun run = runTarvelinGen(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.lines.empty() ? std::string() : run.lines[0];
    };
    // 16 characters from 82: 16 * log2(82) = 16 * 6.3576 = 101.72.
    EXPECT_EQ(strength({"-l", "16"}), "password space: 101.72 bits");
    // The figure fits 76 characters, six fewer than the 82: 17 * log2(76) = 17 * 6.2479 = 106.21.
    EXPECT_EQ(strength({"-l", "17", "--no-look-alikes"}), "password space: 106.21 bits");
    // 80 characters at 10.
    EXPECT_EQ(strength({"-l", "10", "--exclude=<>"}), "password space: 63.22 bits");
    // Every kind of the 82 at 4: 82^4 less those without capitals (56^4), small letters
    // (56^4), digits (72^4) or others (62^4), plus those without two kinds, and so on.
    double count = 0;
    // Capitals, small letters, digits and others; they must add up to the 82 that m starts from
    // below.
    const double sizes[] = {26, 26, 10, 20};
    // Inclusion and exclusion over the 16 subsets of the four kinds: bit k of lacking means kind k
    // is missing. For lacking = 3 both sorts of letters are gone, m is 82 - 26 - 26 = 30, the sign
    // has flipped twice, and 30^4 is added back. The sum comes to 4! * 26 * 26 * 10 * 20 =
    // 3244800, the number of ways to place one character of each kind in four positions.
    for (unsigned lacking = 0; lacking < 16; ++lacking) {
        double m = 82;
        int sign = 1;
        for (unsigned k = 0; k < 4; ++k) {
            if ((lacking >> k & 1u) != 0) {
                m -= sizes[k];
                sign = -sign;
            }
        }
        count += sign * std::pow(m, 4);
    }
    char expected[64];
    std::snprintf(expected, sizeof expected, "password space: %.2f bits", std::log2(count));
    // The space is counted after the demand for all kinds, so it is 21.63 bits here and not the
    // 25.43 of four free draws from 82.
    EXPECT_EQ(strength({"-l", "4", "--every-kind"}), expected);
    const ToolRun all = runTarvelinGen({"-l", "4", "--every-kind", "--strength"});
    ASSERT_EQ(all.lines.size(), 5u);
    // expected + 16 skips the 16 characters of "password space: " and leaves "21.63 bits", so the
    // lines compared here must carry the same figure as the first.
    EXPECT_EQ(all.lines[1],
              std::string("generator: ") + (expected + 16) + " (the system's random generator)");
    EXPECT_EQ(all.lines[2], std::string("most likely password: ") + (expected + 16));
    EXPECT_EQ(all.lines[3], "verdict: poor"); // 21.63 bits
}

TEST(ShortFormsTest, EveryKindHoldsEachKindItsPoolHas) {
    // Length 4 is the tightest case: a line passes only with exactly one character of each kind.
    // Only about 7% of free draws from the 82 would do so (3244800 of 82^4), so 2000 lines leave
    // no room for chance.
    const ToolRun four = runTarvelinGen({"-l", "4", "--every-kind", "-n", "2000"});
    ASSERT_EQ(four.status, 0) << four.err;
    ASSERT_EQ(four.lines.size(), 2000u);
    for (const std::string& line : four.lines) {
        ASSERT_EQ(kindsIn(line), 4) << line;
    }
    // Without the other characters, three kinds are asked for.
    const ToolRun three = runTarvelinGen(
        {"--every-kind", "-l", "3", "--exclude=!@#$%&/()=?+-<>*,.;:", "--batches", "100"});
    ASSERT_EQ(three.status, 0) << three.err;
    // 100 batches of 8 passwords. Length 3 is accepted because the excluded characters are the
    // whole fourth kind; with all four kinds present the same length is refused, as the table of
    // refusals below shows.
    ASSERT_EQ(three.lines.size(), 800u);
    for (const std::string& line : three.lines) {
        ASSERT_EQ(kindsIn(line), 3) << line;
        ASSERT_TRUE(
            onlyFrom(line, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
    }
    // The classic generator's passwords are kept the same way, and a scripted clock repeats them.
    const ToolRun classic = runTarvelinGen({"--clock", "9", "-l", "5", "--every-kind"});
    ASSERT_EQ(classic.status, 0) << classic.err;
    for (const std::string& line : classic.lines) {
        EXPECT_EQ(kindsIn(line), 4) << line;
    }
    // A second run with the same clock value must repeat the whole list, including any passwords
    // that --every-kind affected.
    EXPECT_EQ(runTarvelinGen({"--clock", "9", "-l", "5", "--every-kind"}).lines, classic.lines);
}

// Real draws: with characters left out, every character left is drawn equally often, and
// none of those left out at all.
TEST(ShortFormsTest, ExcludeLeavesTheRestEquallyLikely) {
    const std::string left_out = "aeiouAEIOU0!";
    const ToolRun run = runTarvelinGen({"-l", "25", "--exclude=" + left_out, "-n", "20000"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 20000u);
    // One counter for each byte value. The cast below keeps a character above 0x7F from becoming a
    // negative index where char is signed.
    std::vector<uint64_t> counts(256);
    for (const std::string& line : run.lines) {
        for (const char ch : line) {
            ++counts[static_cast<unsigned char>(ch)];
        }
    }
    std::string kept;
    for (const char ch : strongCharacters()) {
        if (left_out.find(ch) == std::string::npos) {
            kept += ch;
        }
    }
    // Characters left out keep a share of 0. Of the 82, 12 are excluded and 70 remain, so with
    // 20000 * 25 = 500000 draws each one is expected about 7143 times.
    std::vector<double> shares(256);
    for (const char ch : kept) {
        shares[static_cast<unsigned char>(ch)] = 1.0 / static_cast<double>(kept.size());
    }
    const ChiSquare test = chiSquare(counts, shares);
    EXPECT_LT(test.statistic, test.limit);
}

TEST(ShortFormsTest, TheyCombineWithASavedProfile) {
    // The process id in the name keeps test processes that run at the same time from writing to
    // one another's file.
    const std::string path =
        ::testing::TempDir() + "/PW000001_short_" + std::to_string(getpid()) + ".QRL";
    // Fixed length 12, capitals and small letters apart, from all four kinds.
    std::string bytes = "1210000021" + std::string(246, '\0');
    // The profile is 1792 bytes: a first block of 10 + 246 = 256 and then six texts, each filled
    // with zero bytes to 256. A text must not be longer than 256, as the subtraction is unsigned
    // and would wrap.
    for (const std::string text : {"ABCabc123!?", "CVCVCOD", "", "", "", ""}) {
        bytes += text + std::string(256 - text.size(), '\0');
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    const ToolRun run =
        runTarvelinGen({"--profile", path, "--every-kind", "--exclude=?", "-n", "50"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines.size(), 50u);
    // The length comes from the profile and the exclusion from the command line. Without "?" the
    // profile's only character of the fourth kind is "!", so --every-kind forces at least one "!"
    // into each line.
    for (const std::string& line : run.lines) {
        EXPECT_EQ(line.size(), 12u);
        EXPECT_TRUE(onlyFrom(line, "ABCabc123!")) << line;
        EXPECT_EQ(kindsIn(line), 4) << line;
    }
    // -l overrides the fixed length 12 that the profile holds; the 2 is the count.
    const ToolRun strong = runTarvelinGen({"--profile", path, "-l", "6", "2"});
    ASSERT_EQ(strong.lines.size(), 2u);
    EXPECT_EQ(strong.lines[0].size(), 6u);
    std::remove(path.c_str());
}

TEST(ShortFormsTest, PassphrasesComeInTheCountsOfPasswords) {
    // A set of the whole list, so that each piece of a printed passphrase can be looked up.
    std::set<std::string> words;
    for (std::size_t i = 0; i < kPassphraseWordCount; ++i) {
        words.insert(std::string(passphraseWord(i)));
    }
    struct Case {
        std::vector<std::string> args;
        std::size_t lines;
        std::size_t words;
        std::string separator;
    };
    // Columns: arguments, lines expected, words in a line, separator. Without a number --words
    // gives 6 words, and without a count there are 8 lines. Two batches make 16 lines, and zero
    // batches succeed with no output.
    const Case cases[] = {
        {{"--words", "--separator= "}, 8, 6, " "},
        // An optional value comes only after "=": 5 is the count.
        {{"--words", "5", "--separator", "+"}, 5, 6, "+"},
        {{"--words=3", "-n", "4", "--separator=::"}, 4, 3, "::"},
        {{"--words=1", "--batches", "2", "--separator=%"}, 16, 1, "%"},
        {{"--words=20", "-n1", "--separator=\xC2\xB7\xC2\xB7"}, 1, 20, "\xC2\xB7\xC2\xB7"},
        {{"--words=7", "--batches=0", "--separator=,"}, 0, 7, ","},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTarvelinGen(c.args);
        ASSERT_EQ(run.status, 0) << c.args[0] << run.err;
        ASSERT_EQ(run.lines.size(), c.lines) << c.args[0];
        for (const std::string& line : run.lines) {
            std::size_t count = 0;
            // Cuts the line at each separator; the break skips ++count, so count ends as the
            // number of separators, one less than the words. The separator must not be empty here:
            // it would match at once and yield an empty piece, which is why joining without one is
            // tested apart below.
            for (std::size_t at = 0;; ++count) {
                const std::size_t next = line.find(c.separator, at);
                ASSERT_TRUE(words.count(line.substr(at, next - at)) == 1) << line;
                if (next == std::string::npos) {
                    break;
                }
                // Positions are in bytes, and so is size(): the two middle dots are two UTF-8
                // characters but move on by 4.
                at = next + c.separator.size();
            }
            EXPECT_EQ(count + 1, c.words) << line;
        }
    }
    // By default the words are joined by "-", and an empty separator joins them directly.
    const ToolRun dashed = runTarvelinGen({"--words=2", "-n", "30"});
    ASSERT_EQ(dashed.lines.size(), 30u);
    for (const std::string& line : dashed.lines) {
        EXPECT_NE(line.find('-'), std::string::npos);
        EXPECT_EQ(line.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string::npos);
    }
    const ToolRun joined = runTarvelinGen({"--words=2", "--separator=", "-n", "3"});
    ASSERT_EQ(joined.lines.size(), 3u);
    // The set still allows "-" although nothing joins the words, so a hyphen within a listed word
    // would pass.
    EXPECT_EQ(joined.lines[0].find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string::npos);
}

TEST(ShortFormsTest, PassphraseStrengthIsThatOfItsWords) {
    struct Case {
        int words;
        const char* verdict;
        const char* time; // 2^W / 10^10 seconds, W as printed
    };
    // For 6 words W is 77.55, and 2^77.55 / 10^10 is about 2.2 * 10^13 seconds, or 701087 years of
    // 365.25 days. Working from the unrounded W would give some 500 years less, so the rounding to
    // two decimals is part of the expected text.
    const Case cases[] = {
        {1, "poor", "under a second"},
        {6, "good", "701087 years"},
        {20, "excellent", "2.1e+60 years"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTarvelinGen({"--strength", "--words=" + std::to_string(c.words)});
        ASSERT_EQ(run.status, 0) << run.err;
        char bits[16];
        // Each word is one of 7776 and adds 12.92 bits.
        std::snprintf(bits, sizeof bits, "%.2f", c.words * std::log2(7776.0));
        // Comparing the whole vector fixes the number and order of the lines as well as their
        // text.
        EXPECT_EQ(run.lines,
                  (std::vector<std::string>{std::string("password space: ") + bits + " bits",
                                            std::string("generator: ") + bits +
                                                " bits (the system's random generator)",
                                            std::string("most likely password: ") + bits + " bits",
                                            std::string("verdict: ") + c.verdict,
                                            std::string("offline guessing: 2^") + bits +
                                                " guesses take " + c.time + " at 10^10 a second"}))
            << c.words;
    }
    // --words followed by another option takes its default of 6 words, hence the same 77.55 bits
    // as --words=6.
    EXPECT_EQ(runTarvelinGen({"--words", "--strength"}).lines[0], "password space: 77.55 bits");
}

TEST(ShortFormsTest, WhatCannotBeDrawnIsRefusedWithItsReason) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Most rows sit just beyond a limit: lengths 0 and 26 around 1 to 25, 0 and 21 words around 1
    // to 20, five separator characters where four are allowed. Others combine options that exclude
    // one another, or leave out a value that has no default.
    const Case cases[] = {
        {{"-l", "0"}, "--length takes a number from 1 to 25"},
        {{"-l", "26"}, "--length takes a number from 1 to 25"},
        {{"--length=x"}, "--length takes a number from 1 to 25"},
        {{"-l"}, "--length takes a number from 1 to 25"},
        {{"--every-kind"}, "--every-kind needs passwords of a fixed length (createMethod=2)"},
        {{"-l", "8", "--every-kind", "createMethod=1"},
         "--every-kind needs passwords of a fixed length (createMethod=2)"},
        {{"--every-kind", "-l", "3"},
         "--every-kind needs a length of at least 4, one character for each kind its characters "
         "hold, not 3"},
        {{"--every-kind=yes", "-l", "8"}, "--every-kind takes no value"},
        {{"--exclude=0123456789"}, "--exclude leaves the digits without a character"},
        {{"-l", "4",
          "--exclude=abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%&/"
          "()=?+-<>*,.;:"},
         "--exclude leaves the valid characters without a character"},
        {{"--exclude=AEIOU"},
         "--exclude leaves the vowels 1 character, too few for their 2 unique positions"},
        {{"--exclude"}, "--exclude takes the characters to leave out"},
        {{"--exclude=\xE2\x9C\x93"}, "holds a character that code page 1252 lacks"},
        {{"--words=0"}, "--words takes a number from 1 to 20"},
        {{"--words=21"}, "--words takes a number from 1 to 20"},
        {{"--words="}, "--words takes a number from 1 to 20"},
        {{"--words", "--clock", "5"}, "--words draws with the system's random generator only"},
        {{"--words", "--random", "classic"},
         "--words draws with the system's random generator only"},
        {{"--words", "-l", "5"}, "--words prints passphrases; --length is for passwords"},
        {{"--words", "--every-kind"}, "--words prints passphrases; --every-kind is for passwords"},
        {{"--words", "--exclude=a"}, "--words prints passphrases; --exclude is for passwords"},
        {{"--words", "--no-look-alikes"}, "--no-look-alikes is for passwords"},
        {{"--words", "--name", "Work"}, "--profile or --name is for passwords"},
        {{"--words", "passwordLength=5"}, "FIELD=VALUE is for passwords"},
        {{"--separator=+"}, "--separator joins the words of --words, which is not given"},
        {{"--words", "--separator=abcde"}, "--separator takes 0 to 4 characters of UTF-8"},
        {{"--words", "--separator=\t"}, "--separator takes 0 to 4 characters of UTF-8"},
        {{"--words", "--separator"}, "--separator takes 0 to 4 characters of UTF-8"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTarvelinGen(c.args);
        // A refusal has three parts: status 2, no line among the results, so a caller cannot take
        // a message for a password, and the reason in err after the tool's name.
        EXPECT_EQ(run.status, 2) << c.args[0];
        EXPECT_TRUE(run.lines.empty()) << c.args[0];
        EXPECT_EQ(run.err.rfind("tarvelin-gen: ", 0), 0u) << run.err;
        // A search and not a comparison, since a row may give only part of the message, such as
        // the one about code page 1252.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args[0] << ": " << run.err;
    }
}

TEST(ShortFormsTest, HelpListsThem) {
    const ToolRun run = runTarvelinGen({"--help"});
    std::string help;
    for (const std::string& line : run.lines) {
        help += line + "\n";
    }
    // The leading blanks pin the column, with long-only options lined up under "--length", and the
    // trailing blank makes sure that the option's text ends there.
    for (const char* option : {"  -l, --length=N ", "      --every-kind ", "      --exclude=CHARS ",
                               "      --words[=N] ", "      --separator=S "}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}
} // namespace
