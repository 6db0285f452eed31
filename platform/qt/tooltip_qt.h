#pragma once
// Tooltips and notes as the toolkit's tooltips.
namespace platform::qt {
void installTooltips();
} // namespace platform::qt
