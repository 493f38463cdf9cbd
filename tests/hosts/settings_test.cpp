// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file: what each key takes, the one warning for each bad line (the rest still
// applies), where the file lies, the command line winning over it, and the keys the window
// writes back, each in its own line, the file replaced whole.
#include "hosts/desktop/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/desktop/options.h"

namespace {

using tolimoza_main::FillIn;
using tolimoza_main::LoadSettings;
using tolimoza_main::ParseSettings;
using tolimoza_main::Presentation;
using tolimoza_main::SaveSettings;
using tolimoza_main::SettingsPath;
using tolimoza_main::WithSetting;

// The text mixes the forms a hand-written file may hold: \n and \r\n endings, spaces around the
// equals sign or none, a comment after a value, and a last line with no newline. true and yes both
// read as true, and off reads as false.
TEST(Settings, EveryKeyWithCommentsBlanksAndCarriageReturns) {
  std::vector<std::string> warnings;
  const Presentation settings = ParseSettings(
      "# my settings\n"
      "\n"
      "fullscreen = true\r\n"
      "  scale=3  # a big window\n"
      "square-pixels = yes\n"
      "mute = off\n"
      "volume = 100\n"
      "terminal-graphics = sixel\n"
      "terminal-symbols = sextants",
      warnings);
  // front() on an empty vector would be undefined, but gtest evaluates the streamed message only
  // when the check fails, and then there is a warning to show.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(settings.fullscreen, true);
  EXPECT_EQ(settings.scale, 3);
  EXPECT_EQ(settings.squarePixels, true);
  EXPECT_EQ(settings.mute, false);
  EXPECT_EQ(settings.volume, 100);
  EXPECT_EQ(settings.terminalGraphics, "sixel");
  EXPECT_EQ(settings.terminalSymbols, "sextants");

  // The fields are tested for being set, not for their value: a field holding false would count as
  // set here, so an empty text must leave them without a value.
  const Presentation none = ParseSettings("", warnings);
  EXPECT_FALSE(none.fullscreen || none.scale || none.squarePixels || none.mute || none.volume ||
               none.terminalGraphics || none.terminalSymbols);
}

TEST(Settings, ABadLineIsOneWarningAndTheOthersStillApply) {
  const struct {
    std::string line;
    std::string warning;
  } cases[] = {
      {"scael = 2", "line 2: unknown setting 'scael'"},
      {"scale = 10", "line 2: scale needs a whole number 1..9, not '10'"},
      {"scale =", "line 2: scale needs a whole number 1..9, not ''"},
      {"mute = maybe", "line 2: mute needs true or false, not 'maybe'"},
      {"volume = 101", "line 2: volume needs a whole number 0..100, not '101'"},
      {"volume = -1", "line 2: volume needs a whole number 0..100, not '-1'"},
      {"volume = 5 0", "line 2: volume needs a whole number 0..100, not '5 0'"},
      {"terminal-graphics = ascii",
       "line 2: terminal-graphics needs symbols, sixel or kitty, not 'ascii'"},
      {"terminal-symbols = braille",
       "line 2: terminal-symbols needs blocks or sextants, not 'braille'"},
      {"fullscreen", "line 2: 'fullscreen' is not key = value"},
      {"Mute = true", "line 2: unknown setting 'Mute'"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    const Presentation settings =
        ParseSettings("mute = true\n" + c.line + "\nscale = 2\n", warnings);
    // ASSERT rather than EXPECT, because warnings[0] is read next and must exist.
    ASSERT_EQ(warnings.size(), 1u) << c.line;
    EXPECT_EQ(warnings[0], c.warning);
    EXPECT_EQ(settings.mute, true) << c.line;
    EXPECT_EQ(settings.scale, 2) << c.line;
  }
}

TEST(Settings, TheCommandLineWins) {
  Presentation given;
  given.scale = 2;
  // An explicit false has to beat the file's true. This fails if FillIn takes false to mean not
  // given.
  given.mute = false;
  Presentation file;
  file.scale = 1;
  file.mute = true;
  file.fullscreen = true;
  FillIn(given, file);
  EXPECT_EQ(given.scale, 2);
  EXPECT_EQ(given.mute, false);
  EXPECT_EQ(given.fullscreen, true) << "what the command line leaves unset comes from the file";
  EXPECT_FALSE(given.squarePixels) << "what neither sets stays the default";
}

TEST(Settings, ASettingWrittenReplacesItsLastLineAndKeepsTheRest) {
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"", "volume = 30\n"},
      {"# mine\nmute = true\n", "# mine\nmute = true\nvolume = 30\n"},
      {"volume=80\nscale = 2\n  volume = 90  # loud\n", "volume=80\nscale = 2\nvolume = 30\n"},
      {"scale = 2", "scale = 2\nvolume = 30\n"},
      {"# volume = 10\nvolumes = 10\n", "# volume = 10\nvolumes = 10\nvolume = 30\n"},
  };
  // With two volume lines the last is replaced whole, losing its indent and its "# loud", and
  // volume=80 above it stays. A commented-out "# volume" and the longer name "volumes" do not
  // match the key, so the setting is appended. A text without a final newline gets one first, or
  // the two settings would run together.
  for (const auto& c : cases) EXPECT_EQ(WithSetting(c.text, "volume", "30"), c.written) << c.text;
}

// Gives its tests a fresh temporary folder and puts HOME and XDG_CONFIG_HOME back afterwards. The
// environment belongs to the whole process, so a value left changed would reach the tests that run
// later.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "tolimoza-settings-XXXXXX";
    // mkdtemp writes the folder's real name over the X's, so it needs the string's own writable
    // buffer, and folder_ can be set only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      // getenv's pointer may go stale once setenv runs, so the value is copied into a string at
      // once.
      const char* value = std::getenv(name);
      saved_.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        // A variable that was absent is removed again, since setting it to an empty string would
        // not restore the same state.
        unsetenv(name.c_str());
      }
    }
    std::filesystem::remove_all(folder_);
  }

  // What loading the file says on stderr.
  static std::string Warnings(const std::string& path, Presentation& settings) {
    ::testing::internal::CaptureStderr();
    // The settings go out through the reference, so one call lets a test check both the text on
    // stderr and the values loaded.
    settings = LoadSettings(path);
    return ::testing::internal::GetCapturedStderr();
  }

  std::string folder_;
  // Name and earlier value of each variable; nullopt means it was not set, as opposed to set but
  // empty.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SettingsFile, LiesInTheConfigFolderThatTheEnvironmentNames) {
  setenv("HOME", "/home/ana", 1);
  setenv("XDG_CONFIG_HOME", "/etc/ana", 1);
  EXPECT_EQ(SettingsPath(), "/etc/ana/tolimoza/settings.conf");
  // Only an absolute XDG_CONFIG_HOME counts, as the XDG rules say.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(SettingsPath(), "/home/ana/.config/tolimoza/settings.conf");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsPath(), "/home/ana/.config/tolimoza/settings.conf");
  // With neither variable usable the path is empty, which LoadSettings takes silently, as the next
  // test checks.
  unsetenv("HOME");
  EXPECT_EQ(SettingsPath(), "");
}

TEST_F(SettingsFile, MissingIsSilentUnreadableOrBadIsNamedOnceAndNeverFails) {
  Presentation settings;
  EXPECT_EQ(Warnings(folder_ + "/none.conf", settings), "");
  EXPECT_EQ(Warnings("", settings), "");

  // A folder where the file should be.
  EXPECT_EQ(Warnings(folder_, settings),
            "tolimoza: cannot read the settings file " + folder_ + " (ignored)\n");

  const std::string path = folder_ + "/settings.conf";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is loaded.
  std::ofstream(path) << "scale = 1\nmtue = true\n";
  EXPECT_EQ(Warnings(path, settings),
            "tolimoza: settings file " + path + ", line 2: unknown setting 'mtue' (ignored)\n");
  EXPECT_EQ(settings.scale, 1);
  EXPECT_FALSE(settings.mute);
}

TEST_F(SettingsFile, SavingMakesTheFolderReplacesTheFileWholeAndSaysWhatFailed) {
  const std::string path = folder_ + "/config/tolimoza/settings.conf";
  std::string error;
  // Neither config nor tolimoza exists yet under the test's folder, so saving has to make both
  // levels.
  ASSERT_TRUE(SaveSettings(path, {{"volume", "30"}, {"mute", "true"}}, error)) << error;
  std::ifstream in(path);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text, "volume = 30\nmute = true\n");
  Presentation settings;
  EXPECT_EQ(Warnings(path, settings), "");
  EXPECT_EQ(settings.volume, 30);
  EXPECT_EQ(settings.mute, true);

  // A settings file that another program holds open keeps what it read: the new file is another.
  std::ifstream held(path);
  ASSERT_TRUE(SaveSettings(path, {{"volume", "40"}}, error)) << error;
  // The old stream is read only after the second save. Read before it, the text would match even
  // if the file were rewritten in place.
  const std::string old{std::istreambuf_iterator<char>(held), std::istreambuf_iterator<char>()};
  EXPECT_EQ(old, "volume = 30\nmute = true\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".new")) << "nothing left aside";

  // Where no file can be made.
  std::ofstream(folder_ + "/plain") << "";
  // "plain" is an ordinary file, so no folder can be made beneath it, whatever rights the test
  // runs with.
  EXPECT_FALSE(SaveSettings(folder_ + "/plain/tolimoza/settings.conf", {{"mute", "true"}}, error));
  EXPECT_FALSE(error.empty());
}

TEST(Settings, TheComfortsAllAtOnceOrEachOnItsOwnAndTheLanguage) {
  struct Case {
    std::string text;
    platform::Comforts comforts;
    std::optional<platform::Language> language;
  };
  const Case cases[] = {
      {"", {}, std::nullopt},
      {"comfort = true\nlanguage = en", platform::kAllComforts, platform::Language::English},
      {"comfort = yes\nbold-cursor = off", {true, true, true, true, false}, std::nullopt},
      {"name-as-typed = on\nanother-game = true\nlanguage = es",
       {true, false, false, true, false},
       platform::Language::Spanish},
      {"escape-quits = true\ncomfort = false", {}, std::nullopt},
  };
  // Later lines act on earlier ones: bold-cursor = off takes one part out of comfort = yes, and
  // comfort = false after escape-quits = true gives the same result as an empty text.
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    const Presentation settings = ParseSettings(c.text, warnings);
    EXPECT_TRUE(warnings.empty()) << c.text;
    const platform::Comforts comforts = tolimoza_main::ComfortsOf(settings);
    // part.on is a pointer to member, so the loop compares part by part and a failure names the
    // one that differs.
    for (const hosts::ComfortPart& part : hosts::kComfortParts) {
      EXPECT_EQ(comforts.*part.on, c.comforts.*part.on) << c.text << ": " << part.name;
    }
    EXPECT_EQ(settings.language, c.language) << c.text;
  }
  std::vector<std::string> warnings;
  ParseSettings("mute = true\nlanguage = fr\ncomfort = please\nname-once = 1\n", warnings);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "line 2: language needs es or en, not 'fr'",
                          "line 3: comfort needs true or false, not 'please'",
                          "line 4: name-once needs true or false, not '1'",
                      }));
}

TEST(Settings, TheCommandLinesComfortsAndLanguageWinWhole) {
  std::vector<std::string> warnings;
  const Presentation file =
      ParseSettings("comfort = true\nlanguage = en\nbold-cursor = false\n", warnings);
  std::string error;
  // The options are parsed anew on each call because FillIn changes them. A failed ASSERT leaves
  // only this lambda, so the calls after it still run.
  const auto expect = [&](const std::vector<std::string>& arguments, platform::Comforts wanted,
                          platform::Language language) {
    std::optional<tolimoza_main::Options> options = tolimoza_main::ParseOptions(arguments, error);
    ASSERT_TRUE(options) << error;
    FillIn(options->presentation, file);
    const platform::Comforts comforts = tolimoza_main::ComfortsOf(options->presentation);
    for (const hosts::ComfortPart& part : hosts::kComfortParts) {
      EXPECT_EQ(comforts.*part.on, wanted.*part.on) << part.name;
    }
    EXPECT_EQ(options->presentation.language, language);
  };
  // Comforts are taken from one source and not merged. With no argument the file's four parts
  // hold; --comfort turns bold-cursor on although the file says false; --comfort=bold-cursor
  // leaves the other four off although the file turned them on. Language is settled separately, so
  // --comfort alone still gets English from the file.
  expect({}, {true, true, true, true, false}, platform::Language::English);
  expect({"--comfort"}, platform::kAllComforts, platform::Language::English);
  expect({"--comfort=bold-cursor", "--lang=es"}, {false, false, false, false, true},
         platform::Language::Spanish);
}

}  // namespace
