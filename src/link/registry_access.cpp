#include "link/registry_access.h"

namespace rt593 {

RegistryPath split_registry_path(std::string_view) { return {}; }
bool is_known_root(std::string_view) { return false; }
int RegistryAccess::EnumValues(std::string_view, std::vector<std::string>&, std::vector<RegistryValue>&, int) { return -1; }

}  // namespace rt593
