/*
 * Turns a caught exception into an error number by rethrowing it and matching its type; system
 * errors go on through a second mapping by errno value.
 */
#include "module/module_error.h"

#include <cerrno>
#include <new>
#include <stdexcept>

#include "platform/resident_driver.h"

namespace xq {

int16_t ErrorNumberForSystemError(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
      return kErrorFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
    case ETXTBSY:
      return kErrorWriteProtected;
    case ENODEV:
    case ENOMEDIUM:
    case ENXIO:
    case EAGAIN:
      return kErrorDiskNotReady;
    case ENOMEM:
      return kErrorOutOfMemory;
    // A full disk, ENOSPC, has no case above and so becomes 57.
    default:
      return kErrorDeviceIo;
  }
}

// The pointer must hold an exception, since rethrowing a null one is undefined. The throw ends in
// one of the handlers below.
std::optional<int16_t> ErrorNumberFor(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ModuleError& error) {
    return error.number;
  } catch (const DriverFault&) {
    return kErrorDeviceFault;
  } catch (const std::bad_alloc&) {
    return kErrorOutOfMemory;
  } catch (const std::system_error& error) {
    return ErrorNumberForSystemError(error.code().value());
  } catch (const std::out_of_range&) {
    return kErrorIndexOutsideTable;
  } catch (const std::overflow_error&) {
    return kErrorOverflow;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace xq
