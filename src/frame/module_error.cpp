/*
 * Folds errno values into the few error numbers the module reports; a value not listed, 0
 * included, counts as a device I/O error, so there is no failure result.
 */
#include "frame/module_error.h"

#include <cerrno>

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
    default:
      return kErrorDeviceIo;
  }
}

}  // namespace xq
