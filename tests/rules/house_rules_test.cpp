// The house rules' check: what it takes for mutable state and for a breach of the floors, that it
// fails on faults planted in a copy of the real src/, and that it reads the exit statuses of
// --help, a manual page and the README alike however each wraps and marks them up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rules/exit_statuses.h"
#include "rules/include_rules.h"
#include "rules/mutable_state.h"
#include "rules/source_tokens.h"
#include "rules/tree_rules.h"
#include "support/scratch_dir.h"

namespace xq::rules {
namespace {

namespace fs = std::filesystem;

// The names of the state found in source, joined by commas in the order they are reported, so that
// a case can state its whole expectation as one string. Empty when nothing mutable is found.
std::string StateNames(std::string_view source) {
  std::string names;
  for (const MutableState& state : MutableStateIn(Tokenize(source))) names += (names.empty() ? "" : ",") + state.name;
  return names;
}

// A snippet of C++ and the names StateNames has to give for it; "" says that all of it is constant
// or no state at all.
struct StateCase {
  const char* source;
  const char* mutableNames;
};

class MutableStateTest : public testing::TestWithParam<StateCase> {};

TEST_P(MutableStateTest, NamesWhatCanChange) { EXPECT_EQ(StateNames(GetParam().source), GetParam().mutableNames); }

// The snippets go from variables at namespace scope to constants, pointers, types declared along
// with a variable, functions beside variables, class members, function statics and text that only
// looks like code. Several mix state with its near likeness: "std::function<void(int)> g_f" and
// "int g_i(5)" are variables although they have parentheses, while "int F(int x)" is a function.
// Plain members and locals such as member_ and local are not to be named, since they live in an
// object or a call. A name in a comment, a string or a macro's definition does not count either,
// but g_after between #if and #endif does.
INSTANTIATE_TEST_SUITE_P(
    Cases, MutableStateTest,
    testing::Values(
        StateCase{"int g = 0; namespace { bool g_flag = false; } namespace a::b { inline int g_inline = 0; }",
                  "g,g_flag,g_inline"},
        StateCase{"constexpr int kA = 1; const std::string kB = \"b\"; inline constexpr std::array<int, 2> kC{1, 2};"
                  "const char* const kName = \"x\"; const auto& kRef = Table();",
                  ""},
        // The pointer itself can be set.
        StateCase{"const char* g_name = \"x\"; volatile sig_atomic_t g_saved = 0; extern int g_shared;",
                  "g_name,g_saved,g_shared"},
        StateCase{"std::array<struct sigaction, kFatal.size()> g_previous{}; struct sigaction g_action;"
                  "struct Tag; enum class E : int; enum class F { A, B }; struct S { int a; } g_s;"
                  "const struct T { int b; } kT{};",
                  "g_previous,g_action,g_s"},
        StateCase{"int F(int x); template <typename T> T Twice(T x) { return x + x; } "
                  "bool operator==(const A&, const A&) = default; std::function<void(int)> g_f; int g_i(5);"
                  "void (*g_p)(int) = nullptr; int g_a = 1, g_b = 2;",
                  "g_f,g_i,g_p,g_a,g_b"},
        StateCase{"class C { public: static int count_; static constexpr int kMost = 3; static C Make(); "
                  "int member_ = 0; void F() const { static int calls = 0; } };",
                  "count_,calls"},
        StateCase{"void F() { static const Cell kOutside{}; int local = 0; if (local) { static int n; } }"
                  "C::C(int a) : a_(a), b_{a} { static thread_local int t = 0; }"
                  "const auto kF = [] { static std::string cache; return 1; };",
                  "n,t,cache"},
        StateCase{"// int g_comment = 0;\n/* int g_block; */ const char* const kText = \"int g_string = 0;\";\n"
                  "#define X int g_macro = 0;\n#if X\nint g_after = 0;\n#endif\n",
                  "g_after"}));

// One file's path from src/, the text standing for its content, and the faults expected of it. No
// file is read, so the paths need not exist.
struct IncludeCase {
  const char* path;
  const char* line;
  std::vector<std::string> faults;  // a part of each fault's message, in order
};

class IncludeRulesTest : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeRulesTest, HoldTheFloors) {
  const std::vector<Fault> faults = IncludeFaults(GetParam().path, GetParam().line, "x");
  // Has to stop the test when the counts differ, as the loop below uses the same index for both
  // lists.
  ASSERT_EQ(faults.size(), GetParam().faults.size()) << (faults.empty() ? "" : faults[0].message);
  for (size_t i = 0; i < faults.size(); ++i) {
    EXPECT_NE(faults[i].message.find(GetParam().faults[i]), std::string::npos) << faults[i].message;
  }
}

// The first three cases expect no fault: a lower floor and the own folder, a system header, and
// includes inside comments. The others break one rule each, except "../frame/run_loop.h" from
// console, which is faulted for its spelling and again for the floor it reaches. "../platform/x.h"
// has the same spelling but leads downwards, so it gets the first fault alone. "  #  include
// <frame/run_loop.h>" shows that neither blanks nor angle brackets hide an include of the project.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRulesTest,
    testing::Values(IncludeCase{"console/x.cpp", "#include \"platform/cell_grid.h\"\n#include \"console/x.h\"", {}},
                    IncludeCase{"app/x.cpp", "#include \"dbu/dbu_list.h\"\n#include <sys/signalfd.h>", {}},
                    IncludeCase{"platform/x.cpp", "/* #include \"frame/x.h\" */\n// #include \"frame/x.h\"", {}},
                    IncludeCase{"platform/x.cpp", "#include \"module/module.h\"", {"platform may not include module"}},
                    IncludeCase{"module/x.h", "  #  include <frame/run_loop.h>", {"module may not include frame"}},
                    IncludeCase{"dbu/x.cpp", "#include \"tablet/scale_factors.h\"",
                                {"dbu and tablet stand side by side"}},
                    IncludeCase{"console/x.cpp", "#include \"../frame/run_loop.h\"",
                                {"never with ./ or ../ (\"frame/run_loop.h\")", "console may not include frame"}},
                    IncludeCase{"console/x.cpp", "#include \"../platform/x.h\"", {"never with ./ or ../"}},
                    IncludeCase{"console/x.cpp", "#include \"../../tests/x.h\"", {"this one leaves src/"}},
                    IncludeCase{"console/x.cpp", "#include \"field_entry.h\"",
                                {"names no folder (\"console/field_entry.h\")"}},
                    IncludeCase{"frame/x.cpp", "#include \"rig/module_rig.h\"", {"rig is no floor of src/"}}));

// A copy of the real src/ with one fault planted, checked against the real allow-list.
struct Plant {
  // Path from src/ of a file that has to be in the real tree, because the line is added to its
  // end.
  const char* file;
  const char* text;
  std::vector<std::string> faults;  // each fault's whole line, with "LINE" for the planted line
};

class PlantedFaultTest : public testing::TestWithParam<Plant> {};

// The faults are compared as a whole list, so the test also fails when the real tree has a fault
// of its own or the allow-list an entry that no longer fits. The source folder itself is left as
// it is; only the copy is written to.
TEST_P(PlantedFaultTest, FailsTheRealTree) {
  const fs::path real = fs::path(XQ_SOURCE_DIR);
  test::ScratchDir scratch;
  // The copy has to be called "src", as the expected lines begin with that name.
  const fs::path copy = scratch / "src";
  fs::copy(real / "src", copy, fs::copy_options::recursive);
  const fs::path file = copy / GetParam().file;
  std::ifstream in(file);
  int lines = 0;
  // Counted before the line is added, so that the planted line is number lines + 1. This holds as
  // long as the file ends with a newline; otherwise the text would join its last line.
  for (std::string line; std::getline(in, line);) ++lines;
  std::ofstream(file, std::ios::app) << GetParam().text << '\n';

  std::vector<std::string> faults;
  for (const Fault& fault : TreeFaults(copy, real / "tests/rules/file_scope_state.txt")) {
    faults.push_back(Describe(fault));
  }
  std::vector<std::string> expected;
  for (std::string fault : GetParam().faults) {
    // Each expected fault must hold "LINE", since replace throws when find gives npos. A file of
    // 120 lines turns "cell_grid.cpp:LINE:" into "cell_grid.cpp:121:".
    fault.replace(fault.find("LINE"), 4, std::to_string(lines + 1));
    expected.push_back(fault);
  }
  EXPECT_EQ(faults, expected);
}

// The end that both messages about mutable state share. The cases wrap their first part in
// std::string because two character pointers cannot be joined with +.
constexpr const char* kStateAdvice =
    ": keep it in the object that owns it (the run's Module or a member), or make it a constant; only what a "
    "signal handler must reach may stand on the allow-list";

// One plant for each kind of breach: an include of a higher floor, the same spelled with ../ (two
// faults on one line), a variable at file scope, a function static, and an include between folders
// of the same floor.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedFaultTest,
    testing::Values(
        Plant{"platform/cell_grid.cpp", "#include \"console/screen_text.h\"",
              {"src/platform/cell_grid.cpp:LINE: includes \"console/screen_text.h\": platform may not include "
               "console, a floor above it"}},
        Plant{"console/screen_text.cpp", "#include \"../frame/run_loop.h\"",
              {"src/console/screen_text.cpp:LINE: includes \"../frame/run_loop.h\": an include names its folder from "
               "src/, never with ./ or ../ (\"frame/run_loop.h\")",
               "src/console/screen_text.cpp:LINE: includes \"../frame/run_loop.h\": console may not include frame, a "
               "floor above it"}},
        Plant{"dbu/dbu_file.cpp", "namespace xq { int g_openCount = 0; }",
              {std::string("src/dbu/dbu_file.cpp:LINE: g_openCount is mutable state at file scope") + kStateAdvice}},
        Plant{"console/text_utils.cpp", "namespace xq { int NextId() { static int last = 0; return ++last; } }",
              {std::string("src/console/text_utils.cpp:LINE: the function static last is mutable state") +
               kStateAdvice}},
        Plant{"cursor/cursor_limits.cpp", "#include \"tablet/scale_factors.h\"",
              {"src/cursor/cursor_limits.cpp:LINE: includes \"tablet/scale_factors.h\": cursor and tablet stand side "
               "by side, and neither includes the other"}}));

TEST(AllowListTest, TakesOnlyEntriesWithAReasonThatStillNameState) {
  test::ScratchDir scratch;
  fs::create_directories(scratch / "src/platform");
  scratch.WriteFile("src/platform/signals.cpp", "namespace { int g_flag = 0; }\n");
  scratch.WriteFile("allowed.txt",
                    "# comment\n"
                    "platform/signals.cpp g_flag  the handler writes it\n"
                    "platform/signals.cpp g_gone  the handler wrote it\n"
                    "platform/signals.cpp g_bare\n");
  std::vector<std::string> faults;
  for (const Fault& fault : TreeFaults(scratch / "src", scratch / "allowed.txt")) {
    // Keeps the file's name and the line, so that the scratch folder's path does not matter.
    // Without a slash, npos + 1 is 0 and the whole name is kept.
    faults.push_back(fault.file.substr(fault.file.rfind('/') + 1) + ":" + std::to_string(fault.line));
  }
  // The order counts: the entry without a reason is expected before the one that names nothing,
  // although it stands below it.
  EXPECT_EQ(faults, (std::vector<std::string>{"allowed.txt:4", "allowed.txt:3"}));
}

// Status 2 wraps onto a deeper line, to be joined to its row. The blank line ends the section, so
// the sentence about the manual page must not end up in the meaning of 128+n.
constexpr const char* kHelp =
    "Usage: x\n"
    "\n"
    "Exit statuses (a normal run ends elsewhere):\n"
    "  0      --help or --version was answered\n"
    "  2      XQ.HND is missing or has a line that cannot be read, or an unknown\n"
    "         argument was given; nothing was changed\n"
    "  128+n  ended by signal n\n"
    "\n"
    "The manual page tells more: man x\n";

// The same three statuses in roff. Status 7 stands in an earlier section and must not be read, and
// neither must the sentence between the heading and the first .TP. The tag of the last item comes
// from two arguments, "128+" and "n", and its text differs from the help's in a capital letter and
// a full stop, which must not count.
constexpr const char* kManPage =
    ".SH DESCRIPTION\n"
    ".TP\n"
    ".B 7\n"
    "Not an exit status.\n"
    ".SH EXIT STATUS\n"
    "A normal run ends elsewhere.\n"
    ".TP\n"
    ".B 0\n"
    ".B \\-\\-help\n"
    "or\n"
    ".B \\-\\-version\n"
    "was answered.\n"
    ".TP\n"
    ".B 2\n"
    ".B XQ.HND\n"
    "is missing or has a line that cannot be read, or an unknown argument was given;\n"
    "nothing was changed.\n"
    ".TP\n"
    ".BI 128+ n\n"
    "Ended by signal\n"
    ".IR n .\n"
    ".SH ENVIRONMENT\n";

// The same statuses as a table, with code marks in some cells. The head, the dashes and "(none)"
// have no status in their first cell, and status 9 comes after the next heading, so none of these
// may give a row.
constexpr const char* kReadme =
    "## Exit statuses\n"
    "\n"
    "| status | meaning |\n"
    "|---|---|\n"
    "| (none) | the normal end |\n"
    "| 0 | `--help` or `--version` was answered |\n"
    "| `2` | `XQ.HND` is missing or has a line that cannot be read, or an unknown argument was given; nothing was "
    "changed |\n"
    "| 128+n | ended by signal n |\n"
    "\n"
    "## Next\n"
    "| 9 | not an exit status |\n";

TEST(ExitStatusesTest, ReadTheSameFromEachFormat) {
  const std::vector<StatusMeaning> help = StatusesInHelp(kHelp);
  // The next line reads help[1], so a wrong count has to stop the test here.
  ASSERT_EQ(help.size(), 3u);
  EXPECT_EQ(help[1].meaning,
            "XQ.HND is missing or has a line that cannot be read, or an unknown argument was given; nothing was "
            "changed");
  EXPECT_EQ(StatusDifferences(help, "help", StatusesInManPage(kManPage), "man").size(), 0u);
  EXPECT_EQ(StatusDifferences(help, "help", StatusesInReadme(kReadme), "readme").size(), 0u);
  // The same as a list.
  const std::string list = "### Exit status\n- `0` \u2014 `--help` or `--version` was answered\n"
                           "- 2: XQ.HND is missing or has a line that cannot be read, or an unknown argument was\n"
                           "  given; nothing was changed\n- **128+n** ended by signal n\n";
  // The items differ on purpose: a dash after a marked status, a colon after a bare one with its
  // text wrapped, and a bold status with nothing but a blank behind it.
  EXPECT_EQ(StatusDifferences(help, "help", StatusesInReadme(list), "readme").size(), 0u);
}

// An edit of kManPage and the message of the one fault it has to cause.
struct Disagreement {
  const char* from;
  const char* to;
  const char* fault;
};

class ExitStatusDisagreementTest : public testing::TestWithParam<Disagreement> {};

TEST_P(ExitStatusDisagreementTest, IsAFault) {
  std::string page = kManPage;
  // Replaces the first place where from occurs. It must occur in kManPage, as replace throws when
  // given npos.
  page.replace(page.find(GetParam().from), std::string_view(GetParam().from).size(), GetParam().to);
  const std::vector<Fault> faults = StatusDifferences(StatusesInHelp(kHelp), "help", StatusesInManPage(page), "man");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].message, GetParam().fault);
}

// A status taken out, a meaning changed and a status added. In the first case .PP closes the item
// of status 0, so the text left over from status 2 is not added to that meaning and does not cause
// a second fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitStatusDisagreementTest,
    testing::Values(Disagreement{".TP\n.B 2\n", ".PP\n", "gives no exit status 2 (help: \"XQ.HND is missing or has a line "
                                                     "that cannot be read, or an unknown argument was given; nothing "
                                                     "was changed\")"},
                    Disagreement{"nothing was changed", "the block was changed",
                                 "exit status 2 means \"XQ.HND is missing or has a line that cannot be read, or an "
                                 "unknown argument was given; the block was changed\" there, but \"XQ.HND is missing "
                                 "or has a line that cannot be read, or an unknown argument was given; nothing was "
                                 "changed\" in help"},
                    Disagreement{".SH ENVIRONMENT", ".TP\n.B 4\nMore.\n.SH ENVIRONMENT",
                                 "gives exit status 4, which help does not"}));

}  // namespace
}  // namespace xq::rules
