#pragma once
// The resident driver, called by entry number with its arguments by reference: an operation may
// write into any 16-bit argument, and the caller reads back the ones it passed as references.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/int16.h"

namespace xq {

// Entry numbers fixed by the driver itself; the others come from the handover block.
inline constexpr int16_t kEntryClearScreen = 6;
inline constexpr int16_t kEntryScalingSetup = 30;
inline constexpr int16_t kEntrySelectTextConsole = 36;
inline constexpr int16_t kEntryScalingSetupAlt = 54;

// Marks a 16-bit variable that the driver reads and may write.
struct Ref {
  int16_t& variable;
};

class DriverArg {
 public:
  DriverArg(int value) : value_(ToInt16(value)) {}  // NOLINT: constants read naturally
  DriverArg(Ref ref) : value_(&ref.variable) {}                  // NOLINT
  DriverArg(const std::string& text) : value_(&text) {}          // NOLINT

  bool IsText() const { return std::holds_alternative<const std::string*>(value_); }
  const std::string& Text() const {
    static const std::string none;
    const auto* text = std::get_if<const std::string*>(&value_);
    return text ? **text : none;
  }
  int16_t Number() const {
    if (const auto* value = std::get_if<int16_t>(&value_)) return *value;
    if (const auto* ref = std::get_if<int16_t*>(&value_)) return **ref;
    return 0;
  }
  void SetNumber(int16_t number) {
    if (auto* value = std::get_if<int16_t>(&value_)) *value = number;
    if (auto* ref = std::get_if<int16_t*>(&value_)) **ref = number;
  }

 private:
  std::variant<int16_t, int16_t*, const std::string*> value_;
};

// The driver could not serve a call: an entry it does not have, or arguments it cannot take.
// The module's error mapping makes it a device fault.
struct DriverFault {
  int16_t entry = 0;
};

class ResidentDriver {
 public:
  virtual ~ResidentDriver() = default;
  // Binds the driver at the location that the main drawing program left it at.
  virtual void Bind(int16_t segment) = 0;
  // Throws DriverFault for an entry number the driver does not serve.
  virtual void Call(int16_t entry, std::span<DriverArg> args) = 0;

  void Call(int16_t entry, std::initializer_list<DriverArg> args) {
    // Copied, since the driver may write into any argument: on the stack for the usual handful,
    // as a screen is drawn with a call a text.
    constexpr size_t kOnStack = 8;
    if (args.size() > kOnStack) {
      std::vector<DriverArg> copies(args);
      Call(entry, std::span<DriverArg>(copies));
      return;
    }
    std::array<DriverArg, kOnStack> copies{0, 0, 0, 0, 0, 0, 0, 0};
    std::copy(args.begin(), args.end(), copies.begin());
    Call(entry, std::span<DriverArg>(copies.data(), args.size()));
  }
};

}  // namespace xq
