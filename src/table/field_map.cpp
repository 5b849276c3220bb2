#include "table/field_map.h"

namespace rt593 {
std::span<const BoundControl> bound_controls() { return {}; }
std::span<const CodeControl> code_controls() { return {}; }
}  // namespace rt593
