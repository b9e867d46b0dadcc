#include "platform/terminfo_file.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminfo_places.h"
#include "support/scratch_dir.h"

namespace xq {
namespace {

// Every capability of the installed entries the module supports, standard and extended, read
// by the module as curses reads it.
TEST(TerminfoFile, ReadsEveryCapabilityAsCursesDoes) {
  for (const char* type : {"xterm-256color", "xterm", "tmux-256color", "screen", "linux", "vt100", "dumb"}) {
    SCOPED_TRACE(type);
    const std::optional<TerminfoFile> entry = TerminfoFile::Find(type);
    ASSERT_TRUE(entry.has_value());
    int status = 0;
    ASSERT_EQ(setupterm(type, STDERR_FILENO, &status), OK);
    EXPECT_EQ(entry->Names(), cur_term->type.term_names);
    for (int i = 0; strnames[i] != nullptr; ++i) {
      const char* text = tigetstr(strnames[i]);
      const bool present = text != nullptr && text != reinterpret_cast<const char*>(-1);
      EXPECT_EQ(entry->String(strnames[i]), present ? text : "") << strnames[i];
    }
    for (int i = 0; boolnames[i] != nullptr; ++i) EXPECT_EQ(entry->Flag(boolnames[i]), tigetflag(boolnames[i]) > 0) << boolnames[i];
    for (int i = 0; numnames[i] != nullptr; ++i) {
      // curses fills in a size the entry lacks from the terminal it was given.
      if (std::string_view(numnames[i]) == "lines" || std::string_view(numnames[i]) == "cols") continue;
      const int number = tigetnum(numnames[i]);
      EXPECT_EQ(entry->Number(numnames[i]), number < 0 ? -1 : number) << numnames[i];
    }
    // The extended ones the module reads, and ones it does not (which must still line up).
    for (const char* name : {"XM", "kmous", "Ss", "Se", "kUP5", "kDC3", "Ms", "Tc", "RGB"}) {
      const char* text = tigetstr(name);
      const bool present = text != nullptr && text != reinterpret_cast<const char*>(-1);
      EXPECT_EQ(entry->String(name), present ? text : "") << name;
    }
    for (const char* name : {"AX", "XT", "Tc", "RGB"}) EXPECT_EQ(entry->Flag(name), tigetflag(name) > 0) << name;
    del_curterm(cur_term);
  }
}

// The places the module knows by heart are curses' own, each in its table alone.
TEST(TerminfoFile, KnownPlacesAreWhereCursesHasTheNames) {
  const auto indexIn = [](NCURSES_CONST char* const* names, uint64_t key) {
    for (int i = 0; names[i] != nullptr; ++i) {
      if (std::strlen(names[i]) <= 8 && TerminfoNameKey(names[i]) == key) return i;
    }
    return -1;
  };
  for (const TerminfoPlace& place : kTerminfoPlaces) {
    SCOPED_TRACE(place.key);
    const auto expected = [&place](TerminfoTable table) { return place.table == table ? place.index : -1; };
    EXPECT_EQ(indexIn(boolnames, place.key), expected(TerminfoTable::Flags));
    EXPECT_EQ(indexIn(numnames, place.key), expected(TerminfoTable::Numbers));
    EXPECT_EQ(indexIn(strnames, place.key), expected(TerminfoTable::Strings));
  }
  // Found by name, and nothing for names it does not hold.
  ASSERT_NE(KnownTerminfoPlace("cup"), nullptr);
  EXPECT_EQ(KnownTerminfoPlace("cup")->index, 10);
  for (const char* other : {"", "cu", "cupp", "kf11", "smcupsmcup"}) EXPECT_EQ(KnownTerminfoPlace(other), nullptr) << other;
}

// Sets a variable (or unsets it, for nullptr) for the scope, and puts it back as it was.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (was_) {
      setenv(name_, was_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

TEST(TerminfoFile, FindsTheEntryWhereTheVariablesSayAndNothingOutsideTheDirectories) {
  test::ScratchDir scratch;
  // The vt100's entry filed as xterm-256color, in a directory of each kind.
  for (const char* dir : {"own", "home/.terminfo", "listed"}) {
    std::filesystem::create_directories(scratch.Path() / dir / "x");
    std::filesystem::copy_file("/lib/terminfo/v/vt100", scratch.Path() / dir / "x" / "xterm-256color");
  }
  const std::string own = scratch.Path() / "own";
  const std::string home = scratch.Path() / "home";
  const std::string listed = (scratch.Path() / "none").string() + ":" + (scratch.Path() / "listed").string();
  const struct {
    const char* what;
    const char* terminfo;
    const char* home;
    const char* dirs;
  } cases[] = {
      {"$TERMINFO", own.c_str(), nullptr, nullptr},
      {"~/.terminfo", nullptr, home.c_str(), nullptr},
      {"a directory of $TERMINFO_DIRS", nullptr, nullptr, listed.c_str()},
  };
  for (const auto& c : cases) {
    const ScopedVariable terminfo("TERMINFO", c.terminfo);
    const ScopedVariable homeDir("HOME", c.home);
    const ScopedVariable dirs("TERMINFO_DIRS", c.dirs);
    const std::optional<TerminfoFile> found = TerminfoFile::Find("xterm-256color");
    ASSERT_TRUE(found.has_value()) << c.what;
    EXPECT_EQ(found->Names().substr(0, 5), "vt100") << c.what << " comes before the system's directories";
  }
  // A type that could name a file elsewhere names none.
  const ScopedVariable terminfo("TERMINFO", own.c_str());
  std::ofstream(scratch.Path() / "x") << "not an entry";
  for (const std::string type : {"", ".", "..", "../own/x/xterm-256color", "x/../x"}) {
    EXPECT_FALSE(TerminfoFile::Find(type).has_value()) << type;
  }
}

TEST(TerminfoFile, BrokenFilesAreNoEntries) {
  std::ifstream in("/lib/terminfo/x/xterm-256color", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 100u);
  ASSERT_TRUE(TerminfoFile::Parse(whole).has_value());
  EXPECT_FALSE(TerminfoFile::Parse("").has_value());
  EXPECT_FALSE(TerminfoFile::Parse("not terminfo").has_value());
  // Cut anywhere inside its standard part.
  for (const size_t cut : {size_t{5}, size_t{12}, size_t{40}, whole.size() / 3}) {
    EXPECT_FALSE(TerminfoFile::Parse(whole.substr(0, cut)).has_value()) << cut;
  }
}

}  // namespace
}  // namespace xq
