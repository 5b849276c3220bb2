// This test program reaches serial ports: it needs an application object.
#include "support/core_application.h"

namespace {

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new rt593::test::CoreApplicationEnvironment);

}  // namespace
