// SPDX-License-Identifier: GPL-2.0-or-later
// Line input on the graphics screen: what is typed shows at once where it goes, in the text
// colour, with the run loop's blinking cursor after it.
#include <string>

#include "platform/services/graphics.h"
#include "platform/state/line_editing.h"
#include "platform/state/screen.h"

namespace platform {
namespace {

class GraphicsEcho : public LineEcho {
 public:
  explicit GraphicsEcho(std::uint16_t size)
      : row_(TheScreen().text.row), column_(TheScreen().text.column), size_(size) {}

  void Add(char ch) override {
    BlankField();
    WriteText(std::string_view(&ch, 1));
  }
  void EraseLast() override {
    BlankField();
    GraphicsText& text = TheScreen().text;
    if (text.row != row_ || text.column <= column_) return;
    --text.column;
    WriteText(" ");
    --text.column;
  }
  void ShowCursor(bool shown) override {
    TheScreen().text.reading = shown;
    ScreenChanged();
  }

 private:
  // What stood in the field (a prompt, say) goes with the first change of the line.
  void BlankField() {
    if (blanked_) return;
    blanked_ = true;
    WriteText(std::string(size_, ' '));
    SetTextPosition(row_, column_);
  }

  std::uint16_t row_;
  std::uint16_t column_;
  std::uint16_t size_;
  bool blanked_ = false;
};

constexpr std::uint16_t kMaxLine = 80;

}  // namespace

void ReadGraphicsLine(char* buffer, std::uint16_t size, bool offered) {
  const std::uint16_t limit = size < kMaxLine ? size : kMaxLine;
  GraphicsEcho echo(limit);
  std::uint16_t held = 0;
  if (offered) {
    while (held < limit && buffer[held] != '\0') echo.Add(buffer[held++]);
  }
  LineEnd end = LineEnd::Enter;
  const std::uint16_t length = EditLine(buffer, limit, held, echo, false, end);
  if (length < size) buffer[length] = '\0';
}

}  // namespace platform
