// The Write reader against the manual's writer, the shipped manual, and damaged documents.
#include "platform/core_test_hooks.h"
#include "platform/write_document_reader.h"
#include "tests/support/temp_directory.h"
#include "tools/wri/manual_text.h"
#include "tools/wri/write_document.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {
using platform::WriteParagraph;

std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(std::getenv("QUORREL_SOURCE_DIR")) + "/" + relative,
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string textOf(const WriteParagraph& p) {
    std::string t;
    for (const auto& r : p.runs) {
        t += r.text;
    }
    return t;
}

// What the writer was given, as the reader should give it back.
void expectSame(const wri::Document& doc, const std::vector<WriteParagraph>& read) {
    ASSERT_EQ(read.size(), doc.paragraphs.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        const wri::Paragraph& p = doc.paragraphs[i];
        ASSERT_EQ(read[i].runs.size(), p.runs.size());
        for (std::size_t r = 0; r < p.runs.size(); ++r) {
            EXPECT_EQ(read[i].runs[r].text, p.runs[r].text);
            EXPECT_EQ(read[i].runs[r].bold, p.runs[r].bold);
            EXPECT_EQ(read[i].runs[r].italic, p.runs[r].italic);
            EXPECT_EQ(read[i].runs[r].halfPoints, p.runs[r].halfPoints);
        }
        EXPECT_EQ(read[i].justification, p.justification);
        EXPECT_EQ(read[i].leftIndent, p.leftIndent);
        EXPECT_EQ(read[i].firstLineIndent, p.firstLineIndent);
    }
}

TEST(WriteDocumentReader, ReadsBackWhatTheWriterWrote) {
    wri::Document doc;
    doc.fonts.push_back({"DejaVu Sans", 0x20});
    doc.paragraphs.push_back({{{"Title", true, false, 36, 0}}, 1, 0, 0});
    doc.paragraphs.push_back({});
    doc.paragraphs.push_back({{{"plain ", false, false, 22, 0},
                               {"bold", true, false, 22, 0},
                               {" \x95 1252", false, true, 22, 0}},
                              0,
                              540,
                              -220});
    // Enough paragraphs that the properties fill more than one page.
    for (int i = 0; i < 60; ++i) {
        doc.paragraphs.push_back(
            {{{"line " + std::to_string(i), i % 2 == 0, false, 22, 0}}, 3, 0, 0});
    }
    const auto read = platform::test_hooks::readWriteDocument(wri::writeDocument(doc));
    ASSERT_TRUE(read);
    expectSame(doc, *read);
}

TEST(WriteDocumentReader, TheShippedManualHasItsTitleAndHeadings) {
    const std::string committed = sourceFile("resources/manual/tarvelin.wri");
    const auto read = platform::test_hooks::readWriteDocument(
        std::vector<uint8_t>(committed.begin(), committed.end()));
    ASSERT_TRUE(read);
    expectSame(wri::manualDocument(sourceFile("resources/manual/tarvelin.txt")), *read);
    ASSERT_FALSE(read->empty());
    EXPECT_EQ(textOf(read->front()), "Quorrel User Manual");
    EXPECT_TRUE(read->front().runs.front().bold);
    EXPECT_EQ(read->front().justification, 1);
}

TEST(WriteDocumentReader, ADamagedDocumentIsNotRead) {
    wri::Document doc;
    doc.paragraphs.push_back({{{"text", false, false, 24, 0}}, 0, 0, 0});
    const std::vector<uint8_t> good = wri::writeDocument(doc);
    ASSERT_TRUE(platform::test_hooks::readWriteDocument(good));
    const struct {
        const char* what;
        std::size_t at;
        uint8_t value;
    } damage[] = {
        {"magic", 0, 0x00},
        {"tool word", 5, 0x00},
        {"text end before the text", 14, 0x10},
        {"a page count that is not the file's", 96, 0x7F},
        {"text end past the file", 17, 0x7F},
        {"paragraph pages past the file", 19, 0x7F},
        {"tables past the file", 21, 0x7F},
        {"too many FODs", 2 * 128 + 127, 0xFF},
        {"a FOD past the text", 2 * 128 + 4 + 2, 0x7F},
        {"a property past the page", 2 * 128 + 4 + 4, 0x7E},
    };
    for (const auto& d : damage) {
        std::vector<uint8_t> bytes = good;
        ASSERT_LT(d.at, bytes.size()) << d.what;
        bytes[d.at] = d.value;
        EXPECT_FALSE(platform::test_hooks::readWriteDocument(bytes)) << d.what;
    }
    EXPECT_FALSE(platform::test_hooks::readWriteDocument({}));
    std::vector<uint8_t> cut(good.begin(), good.end() - 128);
    EXPECT_FALSE(platform::test_hooks::readWriteDocument(cut));
    cut.push_back(0);
    EXPECT_FALSE(platform::test_hooks::readWriteDocument(cut));
}

TEST(WriteDocumentReader, AFileThatIsMissingOrNotAFileIsNotRead) {
    testing_support::TempDirectory dir;
    EXPECT_FALSE(platform::readWriteFile(dir.file("missing.wri")));
    EXPECT_FALSE(platform::readWriteFile(dir.path()));
    std::ofstream(dir.file("text.wri")) << "not a Write document";
    EXPECT_FALSE(platform::readWriteFile(dir.file("text.wri")));
    const std::string committed = sourceFile("resources/manual/tarvelin.wri");
    std::ofstream(dir.file("tarvelin.wri"), std::ios::binary) << committed;
    EXPECT_TRUE(platform::readWriteFile(dir.file("tarvelin.wri")));
}
} // namespace
