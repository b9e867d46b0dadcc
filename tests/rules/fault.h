#pragma once
// One breach of the house rules, where it stands.

#include <string>

namespace xq::rules {

struct Fault {
  std::string file;
  int line = 0;
  std::string message;
};

// "file:line: message", the form compilers use, so an editor can jump to it.
inline std::string Describe(const Fault& fault) {
  return fault.file + (fault.line > 0 ? ":" + std::to_string(fault.line) : std::string()) + ": " + fault.message;
}

}  // namespace xq::rules
