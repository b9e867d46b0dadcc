#pragma once
// The terminfo capabilities the module asks for by name, and where each stands in a compiled
// entry: the order of the terminfo standard, which every compiled file keeps (a test holds each
// place against curses' own tables of names). Known here, a name costs a few comparisons of
// numbers instead of a walk through curses' tables, which were the most touched data of the start.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace xq {

// Extended: none of the standard tables has the name; it can only be one of the entry's own.
enum class TerminfoTable : uint8_t { Flags, Numbers, Strings, Extended };

// A name of up to eight characters as one number, its first character in the highest byte: the
// numbers sort as the names do, and each comparison of the search is one step.
constexpr uint64_t TerminfoNameKey(std::string_view name) {
  uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i) key = key << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
  return key;
}

struct TerminfoPlace {
  constexpr TerminfoPlace(std::string_view name, TerminfoTable in, int16_t at)
      : key(TerminfoNameKey(name)), table(in), index(at) {
    // Made at compile time: a name too long for its key stops the build here.
    if (name.size() > 8) throw std::length_error("a terminfo name longer than eight characters");
  }
  uint64_t key;
  TerminfoTable table;
  // The index in its table; -1 for an extended one.
  int16_t index;
};

// Sorted by name, each once.
inline constexpr auto kTerminfoPlaces = std::to_array<TerminfoPlace>({
    {"XM", TerminfoTable::Extended, -1},    {"acsc", TerminfoTable::Strings, 146},
    {"am", TerminfoTable::Flags, 1},        {"bce", TerminfoTable::Flags, 28},
    {"blink", TerminfoTable::Strings, 26},  {"bold", TerminfoTable::Strings, 27},
    {"civis", TerminfoTable::Strings, 13},  {"clear", TerminfoTable::Strings, 5},
    {"cnorm", TerminfoTable::Strings, 16},  {"colors", TerminfoTable::Numbers, 13},
    {"cols", TerminfoTable::Numbers, 0},    {"csr", TerminfoTable::Strings, 3},
    {"cup", TerminfoTable::Strings, 10},    {"enacs", TerminfoTable::Strings, 155},
    {"hpa", TerminfoTable::Strings, 8},     {"ka1", TerminfoTable::Strings, 139},
    {"ka3", TerminfoTable::Strings, 140},   {"kbs", TerminfoTable::Strings, 55},
    {"kc1", TerminfoTable::Strings, 142},   {"kc3", TerminfoTable::Strings, 143},
    {"kcbt", TerminfoTable::Strings, 148},  {"kcub1", TerminfoTable::Strings, 79},
    {"kcud1", TerminfoTable::Strings, 61},  {"kcuf1", TerminfoTable::Strings, 83},
    {"kcuu1", TerminfoTable::Strings, 87},  {"kdch1", TerminfoTable::Strings, 59},
    {"kend", TerminfoTable::Strings, 164},  {"kent", TerminfoTable::Strings, 165},
    {"kf1", TerminfoTable::Strings, 66},    {"kf10", TerminfoTable::Strings, 67},
    {"kf2", TerminfoTable::Strings, 68},    {"kf3", TerminfoTable::Strings, 69},
    {"kf4", TerminfoTable::Strings, 70},    {"kf5", TerminfoTable::Strings, 71},
    {"kf6", TerminfoTable::Strings, 72},    {"kf7", TerminfoTable::Strings, 73},
    {"kf8", TerminfoTable::Strings, 74},    {"kf9", TerminfoTable::Strings, 75},
    {"khome", TerminfoTable::Strings, 76},  {"kich1", TerminfoTable::Strings, 77},
    {"kmous", TerminfoTable::Strings, 355}, {"knp", TerminfoTable::Strings, 81},
    {"kpp", TerminfoTable::Strings, 82},    {"lines", TerminfoTable::Numbers, 2},
    {"pairs", TerminfoTable::Numbers, 14},  {"rev", TerminfoTable::Strings, 34},
    {"rmacs", TerminfoTable::Strings, 38},  {"rmam", TerminfoTable::Strings, 152},
    {"rmcup", TerminfoTable::Strings, 40},  {"rmir", TerminfoTable::Strings, 42},
    {"rmkx", TerminfoTable::Strings, 88},   {"setab", TerminfoTable::Strings, 360},
    {"setaf", TerminfoTable::Strings, 359}, {"sgr0", TerminfoTable::Strings, 39},
    {"smacs", TerminfoTable::Strings, 25},  {"smam", TerminfoTable::Strings, 151},
    {"smcup", TerminfoTable::Strings, 28},  {"smkx", TerminfoTable::Strings, 89},
    {"xenl", TerminfoTable::Flags, 4},
});
static_assert(std::adjacent_find(kTerminfoPlaces.begin(), kTerminfoPlaces.end(), [](const TerminfoPlace& a,
                                                                                  const TerminfoPlace& b) {
                return a.key >= b.key;
              }) == kTerminfoPlaces.end(),
              "sorted by name, each name once");

// The place of a name the module asks for; nothing for any other.
constexpr const TerminfoPlace* KnownTerminfoPlace(std::string_view name) {
  if (name.size() > 8) return nullptr;
  const uint64_t key = TerminfoNameKey(name);
  const auto at = std::lower_bound(kTerminfoPlaces.begin(), kTerminfoPlaces.end(), key,
                                   [](const TerminfoPlace& place, uint64_t wanted) { return place.key < wanted; });
  return at != kTerminfoPlaces.end() && at->key == key ? &*at : nullptr;
}

}  // namespace xq
