// Set before any test runs: the programs a test starts write their programming log (whose
// default lives in the user's data folder) under the build tree.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool data_home_set = [] { return ::setenv("XDG_DATA_HOME", RT593_TEST_DATA_HOME, 1) == 0; }();

}  // namespace
