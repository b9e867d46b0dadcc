/*
 * Builds the list of scenarios, each a name with one callable for the module and, for some, one
 * for dialog. The bench objects are constructed here, all of them, whatever options.scenario
 * names, while the runs happen later, when a caller invokes the callables. Only the first three
 * scenarios can get a dialog side.
 */
#include <iostream>
#include <memory>

#include "cursor_settings_bench.h"
#include "database_units_bench.h"
#include "dialog_bench.h"
#include "error_screen_bench.h"
#include "pen_tablet_bench.h"
#include "positioning_guide_bench.h"
#include "scenario.h"
#include "symbol_information_bench.h"

namespace xq::bench {

std::vector<Scenario> Scenarios(const BenchOptions& options) {
  // Stays empty both when dialog is not wanted and when it is not found; only the second case
  // prints the notice.
  std::optional<std::filesystem::path> dialog;
  if (options.withDialog) {
    dialog = FindDialog();
    if (!dialog) std::cerr << "xq_bench: dialog is not installed (apt-get install dialog to compare); leaving it out\n";
  }

  std::vector<Scenario> scenarios;

  // The lambda shares ownership of the bench, which keeps it alive after this function returns and
  // lets std::function copy the callable. Every run of the scenario uses this one object.
  const auto symbols = std::make_shared<SymbolInformationBench>(XQ_DEMO_DIR);
  Scenario symbolInformation{"symbol information",
                             [symbols](const BenchOptions& o, bool dump) { return symbols->RunOnce(o, dump); }, {}};
  if (dialog) {
    const auto menu = std::make_shared<DialogBench>(*dialog);
    symbolInformation.dialog = [menu](const BenchOptions& o, bool dump) { return menu->RunOnce(o, dump); };
  }
  scenarios.push_back(std::move(symbolInformation));

  const auto units = std::make_shared<DatabaseUnitsBench>(XQ_DEMO_DIR);
  Scenario databaseUnits{"database units",
                         [units](const BenchOptions& o, bool dump) { return units->RunOnce(o, dump); }, {}};
  if (dialog) {
    const auto menu = std::make_shared<DialogBench>(*dialog);
    databaseUnits.dialog = [menu](const BenchOptions& o, bool dump) { return menu->RunOnce(o, dump); };
  }
  scenarios.push_back(std::move(databaseUnits));

  const auto error = std::make_shared<ErrorScreenBench>(XQ_DEMO_DIR);
  Scenario errorScreen{"error screen", [error](const BenchOptions& o, bool dump) { return error->RunOnce(o, dump); },
                       {}};
  if (dialog) {
    // The error screen is set beside a dialog message, not the menu used for the two lists above.
    const auto message = std::make_shared<DialogMessageBench>(*dialog);
    errorScreen.dialog = [message](const BenchOptions& o, bool dump) { return message->RunOnce(o, dump); };
  }
  scenarios.push_back(std::move(errorScreen));

  const auto cursor = std::make_shared<CursorSettingsBench>(XQ_DEMO_DIR);
  // The trailing {} leaves the dialog side empty. Calling an empty std::function throws, so
  // callers must test it first.
  scenarios.push_back(
      {"cursor settings", [cursor](const BenchOptions& o, bool dump) { return cursor->RunOnce(o, dump); }, {}});

  const auto guide = std::make_shared<PositioningGuideBench>(XQ_DEMO_DIR);
  scenarios.push_back(
      {"positioning guide", [guide](const BenchOptions& o, bool dump) { return guide->RunOnce(o, dump); }, {}});

  const auto pen = std::make_shared<PenTabletBench>(XQ_DEMO_DIR);
  scenarios.push_back({"pen tablet", [pen](const BenchOptions& o, bool dump) { return pen->RunOnce(o, dump); }, {}});

  return scenarios;
}

}  // namespace xq::bench
