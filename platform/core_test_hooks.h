#pragma once
// What tests call of the library's inner workings: each the same as the call of the same name
// in platform/ (path.h, exec.h, write_document_reader.h), which the library keeps to itself.
#include "platform/write_document_reader.h"
#include <optional>
#include <string>
#include <vector>

namespace platform::test_hooks {
std::string hostPath(const char* dosPath);
std::string documentViewer();
bool desktopOpensWriteDocuments();
std::string documentToOpen(const std::string& hostPath);
std::optional<std::vector<WriteParagraph>> readWriteDocument(const std::vector<uint8_t>& bytes);
} // namespace platform::test_hooks
