/*
 * Keeps the three registries as function-local statics, so registrars that run during the static
 * initialization of other files find them already built.
 */
#include "cli_registry.h"

namespace rt593::cli {

std::vector<Command>& commands()
{
    static std::vector<Command> list;
    return list;
}

std::vector<ShowSection>& show_sections()
{
    static std::vector<ShowSection> sections;
    return sections;
}

std::vector<SetKeyFamily>& set_key_families()
{
    static std::vector<SetKeyFamily> families;
    return families;
}

}  // namespace rt593::cli
