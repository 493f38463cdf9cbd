// SPDX-License-Identifier: GPL-2.0-or-later
// The answers: ESC _ G ... ESC \ from kitty's query (";OK" when it takes images), ESC [ 6 ; h ; w t
// for the cell size, ESC [ ? ... c for the device attributes, where 4 means sixel graphics.
#include "platform/devices/terminal/terminal_queries.h"

#include <poll.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <vector>

#include "platform/devices/terminal/tty.h"

namespace platform::terminal {
namespace {

constexpr std::string_view kStringEnd = "\x1b\\";

// Splits at each ';' and keeps a place for every part: "6;20;10" gives {6, 20, 10}. An empty part,
// or one that doesn't start with a number, counts as 0, so even empty parameters give one element.
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> numbers;
  while (true) {
    int number = 0;
    const std::size_t end = parameters.find(';');
    const std::string_view part = parameters.substr(0, end);
    std::from_chars(part.data(), part.data() + part.size(), number);
    numbers.push_back(number);
    if (end == std::string_view::npos) break;
    parameters.remove_prefix(end + 1);
  }
  return numbers;
}

}  // namespace

// Input may be cut anywhere between reads, so a sequence without its end stays in pending_ and is
// tried again from its first byte on the next call.
bool ReplyReader::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::string_view rest = pending_;
  while (!rest.empty() && !done_) {
    if (rest.starts_with("\x1b_")) {
      const std::size_t end = rest.find(kStringEnd);
      if (end == std::string_view::npos) break;
      const std::string_view reply = rest.substr(0, end);
      // i=31 is the id sent in kTerminalQueries. A reply without ";OK" is still consumed, but
      // leaves kitty unset.
      if (reply.find("i=31") != std::string_view::npos && reply.ends_with(";OK")) {
        replies_.kitty = true;
      }
      rest.remove_prefix(end + kStringEnd.size());
      continue;
    }
    if (rest.starts_with("\x1b[")) {
      // Skips parameter and intermediate bytes, 0x20 to 0x3F; the first byte outside that range is
      // the final one, which tells the kind of sequence.
      std::size_t end = 2;
      while (end < rest.size() && rest[end] >= 0x20 && rest[end] <= 0x3F) ++end;
      if (end == rest.size()) break;
      const std::string_view parameters = rest.substr(2, end - 2);
      const char final = rest[end];
      if (final == 'c' && parameters.starts_with('?')) {
        for (const int attribute : Numbers(parameters.substr(1))) {
          if (attribute == 4) replies_.sixel = true;
        }
        done_ = true;
      } else if (final == 't') {
        const std::vector<int> numbers = Numbers(parameters);
        // Height comes before width: ESC [ 6 ; 20 ; 10 t means cells 20 pixels high and 10 wide.
        if (numbers.size() == 3 && numbers[0] == 6) {
          replies_.cellHeightPx = numbers[1];
          replies_.cellWidthPx = numbers[2];
        }
      } else {
        // Other sequences, such as an arrow key's ESC [ A, are kept whole as typed input.
        typed_.append(rest.substr(0, end + 1));
      }
      rest.remove_prefix(end + 1);
      continue;
    }
    if (rest == "\x1b") break;  // the start of an answer, or the Escape key
    typed_ += rest[0];
    rest.remove_prefix(1);
  }
  if (done_) {
    typed_.append(rest);
    rest = {};
  }
  // rest is always a tail of pending_, so the difference in length is what was consumed. It points
  // into pending_, so it must be copied to typed_ before this erase.
  pending_.erase(0, pending_.size() - rest.size());
  return done_;
}

TerminalReplies AskTerminal(std::string& typed) {
  using Clock = std::chrono::steady_clock;
  WriteTerminal(kTerminalQueries);
  ReplyReader reader;
  // Set once, so that keys typed meanwhile can't prolong the wait.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kRepliesTimeoutMs);
  bool done = false;
  while (!done) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check.
    if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
    char bytes[256];
    const ssize_t length = read(STDIN_FILENO, bytes, sizeof bytes);
    if (length <= 0) break;
    done = reader.Feed(std::string_view(bytes, static_cast<std::size_t>(length)));
  }
  typed = reader.Typed();
  return reader.Replies();
}

std::string WithoutLateReplies(std::string_view bytes) {
  std::string kept;
  while (!bytes.empty()) {
    const std::size_t start = bytes.find("\x1b_G");
    // With no answer left, start is npos and substr takes all that remains.
    kept.append(bytes.substr(0, start));
    if (start == std::string_view::npos) break;
    const std::size_t end = bytes.find(kStringEnd, start);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + kStringEnd.size());
  }
  return kept;
}

}  // namespace platform::terminal
