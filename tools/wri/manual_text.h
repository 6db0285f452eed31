#pragma once
// The manual's plain-text source turned into a document. The source knows four kinds of block,
// separated by blank lines:
//   "# Title"      a centred bold title
//   "## Heading"   a bold heading
//   "- item"       a list item (an indented line continues it); items follow without gaps
//   other lines    a paragraph; its lines are joined with spaces
#include "tools/wri/write_document.h"
#include <string_view>

namespace wri {
Document manualDocument(std::string_view source);
} // namespace wri
