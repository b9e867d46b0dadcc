#pragma once
// A failure while the module runs: it abandons the operation in progress and reaches the one
// error handler of the run loop with its error number.

#include <cstdint>
#include <exception>
#include <optional>
#include <system_error>

namespace xq {

struct ModuleError {
  int16_t number = 0;
};

// Error numbers of the failures the module itself detects.
inline constexpr int16_t kErrorSyntax = 2;
inline constexpr int16_t kErrorOverflow = 6;
inline constexpr int16_t kErrorOutOfMemory = 7;
inline constexpr int16_t kErrorIndexOutsideTable = 9;
inline constexpr int16_t kErrorDivisionByZero = 11;
inline constexpr int16_t kErrorDeviceFault = 25;
inline constexpr int16_t kErrorFileNotFound = 53;
inline constexpr int16_t kErrorDeviceIo = 57;
inline constexpr int16_t kErrorWriteProtected = 70;
inline constexpr int16_t kErrorDiskNotReady = 71;

// The one place where failures of the platform (a driver fault), the operating system and the
// C++ library become error numbers. Anything else (a terminating signal, a fault of the program itself) is not a failure
// the user can acknowledge: nothing is returned for it.
int16_t ErrorNumberForSystemError(int errnoValue);
std::optional<int16_t> ErrorNumberFor(const std::exception_ptr& failure);

}  // namespace xq
