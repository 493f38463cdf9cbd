// SPDX-License-Identifier: GPL-2.0-or-later
// Every byte value 0x01..0xFF in a name: written to "result.dat", read back the same, and shown
// in the table with its own glyph of the font. Two routes in: typed at the name prompt, where
// ReadLine keeps the codes 32..255 but 127 (which erases, like 8), and written in the file,
// whose reader keeps every byte but CR (dropped), LF and 0x1A (which end the name).
#include <string>
#include <vector>

#include "platform/state/font.h"
#include "score/marcador.h"
#include "tests/score/score_file_test.h"

namespace {

using marcador::HighScores;

constexpr std::size_t kNameLength = 35;
constexpr std::uint8_t kTableColour = 9;
constexpr int kEntryRow = 19;     // the first entry's row
constexpr int kEntryColumn = 27;  // where its points begin

class NameBytesTest : public score_testing::ScoreFileTest {
 protected:
  // The cells of a row from column on show these codes, each its font glyph in the table's
  // colour on black; the first code that does not, or "" when all do.
  static std::string GlyphMismatch(int row, int column, const std::string& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const auto code = static_cast<std::uint8_t>(codes[i]);
      const platform::Glyph& glyph = platform::kFont[code];
      for (int y = 0; y < platform::kGlyphHeight; ++y) {
        for (int x = 0; x < platform::kGlyphWidth; ++x) {
          const bool set = (glyph[y] & (0x80 >> x)) != 0;
          const int px = (column - 1 + static_cast<int>(i)) * platform::kGlyphWidth + x;
          const int py = (row - 1) * platform::kGlyphHeight + y;
          if (Pixel(px, py) != (set ? kTableColour : 0)) return "code " + std::to_string(code);
        }
      }
    }
    return "";
  }
};

// The codes from..to but those left out, in names of up to 35.
std::vector<std::string> NamesOf(int from, int to, const std::string& leftOut) {
  std::vector<std::string> names(1);
  for (int code = from; code <= to; ++code) {
    if (leftOut.find(static_cast<char>(code)) != std::string::npos) continue;
    if (names.back().size() == kNameLength) names.emplace_back();
    names.back() += static_cast<char>(code);
  }
  return names;
}

TEST_F(NameBytesTest, EveryCodeAPlayerCanTypeIsWrittenReadBackAndShown) {
  int typed = 0;
  for (const std::string& name : NamesOf(0x20, 0xFF, "\x7F")) {
    SCOPED_TRACE("the name from code " + std::to_string(static_cast<std::uint8_t>(name[0])));
    WriteResultFile("0 \r\n0 \r\n0 \r\n\x1A");
    std::string keys;
    for (const char c : name) keys += "key:" + std::to_string(static_cast<std::uint8_t>(c)) + " ";
    TypeKeys(keys + "enter key:32");
    HighScores(100);
    const std::string table = "100 " + name + "\r\n0 \r\n0 \r\n\x1A";
    EXPECT_EQ(ResultFile(), table);
    EXPECT_EQ(GlyphMismatch(kEntryRow, kEntryColumn + 5, name), "") << "as typed";

    // Read back from the file and shown again, the table written back unchanged.
    TypeKeys("key:32");
    HighScores(0);
    EXPECT_EQ(ResultFile(), table);
    EXPECT_EQ(GlyphMismatch(kEntryRow, kEntryColumn + 5, name), "") << "as read back";
    typed += static_cast<int>(name.size());
  }
  EXPECT_EQ(typed, 0xFF - 0x20);  // all of 32..255 but 127
}

TEST_F(NameBytesTest, EveryOtherByteInTheFileIsReadBackShownAndWrittenAgain) {
  const std::vector<std::string> names = NamesOf(0x01, 0xFF, "\n\r\x1A");
  int read = 0;
  for (std::size_t first = 0; first < names.size(); first += 3) {
    std::string table;
    for (std::size_t i = first; i < first + 3; ++i) {
      table += "7 " + (i < names.size() ? names[i] : "") + "\r\n";
    }
    table += '\x1A';
    SCOPED_TRACE("names " + std::to_string(first) + "..");
    WriteResultFile(table);
    TypeKeys("key:32");
    HighScores(0);
    EXPECT_EQ(ResultFile(), table);
    for (std::size_t i = first; i < first + 3 && i < names.size(); ++i) {
      EXPECT_EQ(GlyphMismatch(kEntryRow + static_cast<int>(i - first), kEntryColumn + 3, names[i]),
                "");
      read += static_cast<int>(names[i].size());
    }
  }
  EXPECT_EQ(read, 0xFF - 3);
}

}  // namespace
