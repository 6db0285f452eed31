// The user manual: the committed tarvelin.wri is what the writer makes of the manual's text,
// its pages follow the Write file format, and a reader of the format that shares nothing with
// the writer finds the manual's text in it (an office suite too, where one is installed).
#include "tests/resources/write_reader.h"
#include "tools/wri/manual_text.h"
#include "tools/wri/write_document.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path sourceDir() {
    const char* dir = std::getenv("QUORREL_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(".");
}

std::string manualSource() {
    return readText(sourceDir() / "resources/manual/tarvelin.txt");
}

uint32_t word(const Bytes& b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8);
}
uint32_t dword(const Bytes& b, std::size_t at) {
    return word(b, at) | (word(b, at + 2) << 16);
}

struct Fod {
    uint32_t fcLim;
    Bytes prop;
};

// Reads the property pages from page `first` up to page `end`, checking each page's FODs.
std::vector<Fod> readFods(const Bytes& b, uint32_t first, uint32_t end, uint32_t fcMac) {
    std::vector<Fod> fods;
    uint32_t expectFirst = 128;
    for (uint32_t pn = first; pn < end; ++pn) {
        const std::size_t page = pn * wri::kPage;
        EXPECT_EQ(dword(b, page), expectFirst) << "page " << pn;
        const uint8_t count = b[page + 127];
        EXPECT_GT(count, 0) << "page " << pn;
        for (uint8_t i = 0; i < count; ++i) {
            const std::size_t fod = page + 4 + 6u * i;
            const uint32_t fcLim = dword(b, fod);
            const uint32_t bfprop = word(b, fod + 4);
            EXPECT_GT(fcLim, fods.empty() ? 128u : fods.back().fcLim);
            Bytes prop;
            if (bfprop != 0xFFFF) {
                const std::size_t at = page + 4 + bfprop;
                EXPECT_GE(at, page + 4 + 6u * count) << "FPROP overlaps the FODs";
                EXPECT_LT(at + b[at], page + 127) << "FPROP runs off its page";
                prop.assign(b.begin() + static_cast<long>(at) + 1,
                            b.begin() + static_cast<long>(at) + 1 + b[at]);
            }
            fods.push_back({fcLim, prop});
            expectFirst = fcLim;
        }
    }
    EXPECT_FALSE(fods.empty());
    if (!fods.empty()) {
        EXPECT_EQ(fods.back().fcLim, fcMac) << "the properties do not reach the end of the text";
    }
    return fods;
}

// Every structural rule a reader relies on; returns the number of paragraph FODs.
std::size_t checkStructure(const Bytes& b) {
    EXPECT_EQ(b.size() % wri::kPage, 0u);
    if (b.size() < 2 * wri::kPage) {
        ADD_FAILURE() << "file too short";
        return 0;
    }
    EXPECT_EQ(word(b, 0), wri::kMagic);
    EXPECT_EQ(word(b, 2), 0u);
    EXPECT_EQ(word(b, 4), wri::kToolWord);
    const uint32_t fcMac = dword(b, 14);
    const uint32_t pnPara = word(b, 18);
    const uint32_t pnFfntb = word(b, 28);
    const uint32_t pnMac = word(b, 96);
    const uint32_t pnChar = (fcMac + 127) / 128;
    EXPECT_EQ(pnMac * wri::kPage, b.size());
    for (std::size_t w = 10; w <= 13; ++w) {
        EXPECT_EQ(word(b, w * 2), pnFfntb) << "word " << w;
    }
    EXPECT_LT(pnChar, pnPara);
    EXPECT_LT(pnPara, pnFfntb);
    EXPECT_LT(pnFfntb, pnMac);
    readFods(b, pnChar, pnPara, fcMac);
    const auto paragraphs = readFods(b, pnPara, pnFfntb, fcMac);
    // One paragraph FOD for each paragraph: each ends just past a carriage return and line feed.
    for (const Fod& f : paragraphs) {
        EXPECT_EQ(b[f.fcLim - 2], '\r');
        EXPECT_EQ(b[f.fcLim - 1], '\n');
        EXPECT_EQ(f.prop.size() > 0 ? f.prop[0] : 61, 61);
    }
    std::size_t breaks = 0;
    for (uint32_t i = 128; i + 1 < fcMac; ++i) {
        breaks += b[i] == '\r' && b[i + 1] == '\n';
    }
    EXPECT_EQ(breaks, paragraphs.size());
    EXPECT_GE(word(b, pnFfntb * wri::kPage), 1u) << "no font in the font table";
    return paragraphs.size();
}

TEST(Manual, CommittedDocumentIsWhatTheWriterMakesOfTheText) {
    const std::string committed = readText(sourceDir() / "resources/manual/tarvelin.wri");
    const Bytes made = wri::writeDocument(wri::manualDocument(manualSource()));
    ASSERT_FALSE(committed.empty());
    EXPECT_TRUE(Bytes(committed.begin(), committed.end()) == made)
        << "run wri-writer resources/manual/tarvelin.txt resources/manual/tarvelin.wri";
}

TEST(Manual, DocumentFollowsTheWriteFormat) {
    const Bytes made = wri::writeDocument(wri::manualDocument(manualSource()));
    EXPECT_GT(checkStructure(made), 40u);
}

TEST(WriteDocument, PropertyPagesCoverTheTextForSmallAndLargeDocuments) {
    // Many differing runs need several character and paragraph pages.
    wri::Document many;
    many.fonts.push_back({"DejaVu Sans", 0x20});
    for (int i = 0; i < 60; ++i) {
        wri::Paragraph p;
        p.justification = static_cast<uint8_t>(i % 3);
        p.leftIndent = static_cast<int16_t>(20 * i);
        p.runs.push_back({"line " + std::to_string(i), i % 2 == 0, false, 24, 0});
        p.runs.push_back({" and more", false, i % 3 == 0, static_cast<uint8_t>(20 + i % 7), 0});
        many.paragraphs.push_back(p);
    }
    wri::Document one;
    one.fonts.push_back({"DejaVu Sans", 0x20});
    one.paragraphs.emplace_back(); // a single empty line
    wri::Document exactPage = one; // the text fills its page exactly: 126 characters and CR LF
    exactPage.paragraphs[0].runs.push_back({std::string(126, 'x'), false, false, 24, 0});
    const struct {
        const char* name;
        const wri::Document& doc;
        std::size_t paragraphs;
    } cases[] = {{"many", many, 60}, {"one empty line", one, 1}, {"exact page", exactPage, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes b = wri::writeDocument(c.doc);
        EXPECT_EQ(checkStructure(b), c.paragraphs);
    }
}

TEST(ManualText, BlocksBecomeTitleHeadingsItemsAndJoinedParagraphs) {
    const wri::Document doc = wri::manualDocument("# Title\n\nOne line\nand the next.\n\n"
                                                  "## Heading\nText.\n- first item\n  goes on\n"
                                                  "- second\n\nAfter.\n");
    const struct {
        std::string text;
        uint8_t justification;
        bool bold;
        int16_t leftIndent;
    } expected[] = {
        {"Title", 1, true, 0},
        {"", 0, false, 0},
        {"One line and the next.", 0, false, 0},
        {"", 0, false, 0},
        {"Heading", 0, true, 0},
        {"Text.", 0, false, 0},
        {"\x95 first item goes on", 0, false, 540},
        {"\x95 second", 0, false, 540},
        {"", 0, false, 0},
        {"After.", 0, false, 0},
    };
    ASSERT_EQ(doc.paragraphs.size(), std::size(expected));
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        SCOPED_TRACE(i);
        const wri::Paragraph& p = doc.paragraphs[i];
        std::string text;
        for (const auto& run : p.runs) {
            text += run.text;
        }
        EXPECT_EQ(text, expected[i].text);
        EXPECT_EQ(p.justification, expected[i].justification);
        EXPECT_EQ(!p.runs.empty() && p.runs[0].bold, expected[i].bold);
        EXPECT_EQ(p.leftIndent, expected[i].leftIndent);
    }
}

std::string squeezed(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (space) {
            if (!out.empty() && out.back() != ' ') {
                out += ' ';
            }
        } else {
            out += c;
        }
    }
    return out;
}

Bytes committedManual() {
    const std::string bytes = readText(sourceDir() / "resources/manual/tarvelin.wri");
    return Bytes(bytes.begin(), bytes.end());
}

// The lines of the manual's source without their markup: "# ", "## ", "- " and indents.
struct SourceLine {
    std::string text;
    int heading; // 1 for "#", 2 for "##", 0 otherwise
    bool item;
};
std::vector<SourceLine> sourceLines() {
    std::vector<SourceLine> out;
    std::istringstream in(manualSource());
    std::string line;
    while (std::getline(in, line)) {
        std::size_t from = line.find_first_not_of(" \t");
        if (from == std::string::npos) {
            continue;
        }
        SourceLine l{line.substr(from), 0, false};
        if (l.text.rfind("## ", 0) == 0) {
            l = {l.text.substr(3), 2, false};
        } else if (l.text.rfind("# ", 0) == 0) {
            l = {l.text.substr(2), 1, false};
        } else if (l.text.rfind("- ", 0) == 0) {
            l = {l.text.substr(2), 0, true};
        }
        out.push_back(l);
    }
    return out;
}

// Checks a document as a reader sees it against the manual's source; the failures found.
std::vector<std::string> readerFaults(const Bytes& file) {
    std::vector<std::string> faults;
    const write_reader::Document doc = write_reader::read(file);
    if (!doc.error.empty()) {
        return {doc.error};
    }
    std::string all;
    std::vector<std::string> headings;
    std::size_t items = 0;
    for (const write_reader::Paragraph& p : doc.paragraphs) {
        all += p.text + "\n";
        if (p.bold) {
            headings.push_back(p.text);
        }
        if (!p.text.empty() && p.text[0] == '\x95') {
            ++items;
            if (p.leftIndent <= 0) {
                faults.push_back("a list item without its indent: " + p.text);
            }
        }
    }
    const std::string text = squeezed(all);
    std::vector<std::string> expectedHeadings;
    std::size_t expectedItems = 0;
    for (const SourceLine& l : sourceLines()) {
        // Every line of the source reads back word for word, within its paragraph.
        if (text.find(squeezed(l.text)) == std::string::npos) {
            faults.push_back("missing: " + l.text);
        }
        if (l.heading != 0) {
            expectedHeadings.push_back(l.text);
        }
        expectedItems += l.item;
    }
    if (headings != expectedHeadings) {
        faults.push_back("the bold paragraphs are not the title and headings of the source");
    }
    if (items != expectedItems) {
        faults.push_back("the list items are not those of the source");
    }
    if (doc.paragraphs.empty() || doc.paragraphs[0].justification != 1) {
        faults.push_back("the title is not centred");
    }
    if (doc.fonts.empty() || doc.fonts[0].empty()) {
        faults.push_back("the first font has no name");
    }
    return faults;
}

TEST(Manual, AReaderFindsTheManualsTextInTheDocument) {
    EXPECT_EQ(readerFaults(committedManual()), std::vector<std::string>{});
    const write_reader::Document doc = write_reader::read(committedManual());
    std::string all;
    for (const write_reader::Paragraph& p : doc.paragraphs) {
        all += p.text + "\n";
    }
    for (const char* fact : {"65,536 possible sequences", "PWINDEX.INS", "PW######.QRL",
                             "TARVELIN.INI", "F7: Delete password-profil"}) {
        EXPECT_NE(all.find(fact), std::string::npos) << fact;
    }
}

TEST(Manual, TheReaderNoticesABrokenManual) {
    const Bytes good = committedManual();
    ASSERT_GT(good.size(), 4 * wri::kPage);
    const uint32_t fcMac = dword(good, 14);
    auto find = [&](const std::string& s) {
        const auto it = std::search(good.begin(), good.end(), s.begin(), s.end());
        return static_cast<std::size_t>(it - good.begin());
    };
    struct Case {
        const char* name;
        std::function<void(Bytes&)> breakIt;
    };
    const Case cases[] = {
        {"cut short", [](Bytes& b) { b.resize(b.size() - wri::kPage); }},
        {"no Write header", [](Bytes& b) { b[0] = 0; }},
        {"text end past the file", [](Bytes& b) { b[16] = 0x7F; }},
        {"a paragraph page emptied",
         [](Bytes& b) {
             b[static_cast<std::size_t>(dword(b, 18) & 0xFFFF) * wri::kPage + 127] = 0;
         }},
        {"a word changed", [&](Bytes& b) { b[find("drawinglist")] = 'X'; }},
        {"a paragraph's end lost", [&](Bytes& b) { b[find("\r\n")] = ' '; }},
        {"the text of an older manual",
         [&](Bytes& b) {
             const std::size_t at = find("65,536");
             b[at] = '3';
             b[at + 1] = '2';
         }},
    };
    for (const Case& c : cases) {
        Bytes broken = good;
        c.breakIt(broken);
        EXPECT_FALSE(readerFaults(broken).empty()) << c.name;
    }
    EXPECT_LT(find("drawinglist"), fcMac);
}

// The same text through an office suite's own reader, where one is installed.
TEST(Manual, AnOfficeSuiteFindsTheManualsTextInTheDocument) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; the carried reader above "
                        "checks the document";
    }
    const fs::path dir =
        fs::temp_directory_path() / ("quorrel-manual-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(sourceDir() / "resources/manual/tarvelin.wri", dir / "tarvelin.wri");
    // A profile of its own, so that no running office or earlier run interferes.
    const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                                "' timeout 180 soffice -env:UserInstallation=file://" +
                                dir.string() + "/profile --headless --convert-to txt:Text " +
                                "tarvelin.wri >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = squeezed(readText(dir / "tarvelin.txt"));
    fs::remove_all(dir);
    ASSERT_FALSE(text.empty());
    // Every paragraph of the manual, the bullet left out, reads back word for word.
    for (const wri::Paragraph& p : wri::manualDocument(manualSource()).paragraphs) {
        std::string expected;
        for (const auto& run : p.runs) {
            expected += run.text;
        }
        if (!expected.empty() && expected[0] == '\x95') {
            expected.erase(0, 2);
        }
        if (!expected.empty()) {
            EXPECT_NE(text.find(squeezed(expected)), std::string::npos) << expected;
        }
    }
    for (const char* fact : {"65,536 possible sequences", "PWINDEX.INS", "PW######.QRL",
                             "TARVELIN.INI", "F7: Delete password-profil"}) {
        EXPECT_NE(text.find(fact), std::string::npos) << fact;
    }
}
} // namespace
