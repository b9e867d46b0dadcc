#include "frame/run_loop.h"

#include <exception>

#include "frame/error_handler.h"
#include "frame/startup.h"
#include "module/module_error.h"

namespace xq {

Sibling RunModule(Module& m) {
  Step step{StartUp};
  while (step.run != nullptr) {
    try {
      step = step.run(m);
    } catch (...) {
      const std::optional<int16_t> number = ErrorNumberFor(std::current_exception());
      if (!number) throw;
      step = HandleError(m, *number);
    }
  }
  // Every step sequence ends in a return path, which names the sibling.
  return m.frame.handBack.value_or(Sibling::InfoMenu);
}

}  // namespace xq
