// Arbitrary bytes as a Write document: the reader either refuses them or gives paragraphs whose
// text comes from the document's text pages alone, never reading outside the bytes.
#include "platform/core_test_hooks.h"
#include "platform/write_document_reader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const auto document = platform::test_hooks::readWriteDocument(bytes);
    if (!document) {
        return 0;
    }
    std::size_t shown = 0;
    for (const platform::WriteParagraph& p : *document) {
        for (const platform::WriteRun& r : p.runs) {
            shown += r.text.size();
        }
    }
    // Every character shown is one of the text's bytes.
    if (shown + platform::kWritePage > size) {
        __builtin_trap();
    }
    return 0;
}
