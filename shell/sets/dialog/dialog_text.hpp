#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tv::sets {

// A message dialog lays its whole text out at once on the main thread, so an endless text (the
// release notes of a hostile update server, say) would freeze the window. Real texts stay far
// below these bounds.
inline constexpr std::size_t kDialogTextMaxLines = 100;
inline constexpr std::size_t kDialogTextMaxCharacters = 10'000;

// `text` when it is within the bounds; otherwise its first lines and characters within them,
// cut between two characters, followed by "…". A line ends at "\n", "\r", "\r\n", U+2028 or
// U+2029, as the text layout sees it.
std::string bounded_dialog_text(std::string_view text, std::size_t max_lines = kDialogTextMaxLines,
                                std::size_t max_characters = kDialogTextMaxCharacters);

}  // namespace tv::sets
