#include "cli_options.h"

#include "cli_registry.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace rt593::cli {

namespace {

OptionForm make(std::initializer_list<std::string_view> names, OptionForm::Takes takes)
{
    return {std::vector<std::string_view>(names), takes};
}

// "--output" -> "output", "-o" -> "o": the name as QCommandLineParser knows it.
std::string_view bare(std::string_view name)
{
    while (!name.empty() && name.front() == '-')
        name.remove_prefix(1);
    return name;
}

// The name as it is typed: "-o", "--output".
std::string dashed(std::string_view bare_name)
{
    return (bare_name.size() == 1 ? "-" : "--") + std::string(bare_name);
}

// Arguments are bytes (a file name or a password need not be UTF-8): Latin-1 carries each
// byte through QString and back unchanged.
QString to_q(std::string_view s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

std::string from_q(const QString& s)
{
    return s.toLatin1().toStdString();
}

const OptionForm* option_named(const OptionList& list, std::string_view bare_name)
{
    for (const OptionForm& option : list)
        for (std::string_view n : option.names)
            if (bare(n) == bare_name)
                return &option;
    return nullptr;
}

// Every option any command takes, by its bare name. Told apart from the command's own list
// only after the command is known, so that "--port X write" finds "write" and not "X".
std::map<std::string, OptionForm::Takes, std::less<>> every_option(const std::vector<Command>& commands)
{
    std::map<std::string, OptionForm::Takes, std::less<>> all;
    auto add = [&](const OptionList& list, std::string_view owner) {
        for (const OptionForm& option : list) {
            for (std::string_view n : option.names) {
                const auto [it, added] = all.emplace(std::string(bare(n)), option.takes);
                if (!added && it->second != option.takes) {
                    // One spelling, two meanings: the command line could not be read.
                    std::fprintf(stderr, "rt593-cli: option %s of '%.*s' takes a value elsewhere and none here\n",
                                 dashed(bare(n)).c_str(), static_cast<int>(owner.size()), owner.data());
                    std::abort();
                }
            }
        }
    };
    add(options_every_command_accepts(), "every command");
    for (const Command& c : commands)
        add(c.options, c.name);
    add({flag({"-h", "--help"})}, "every command");
    return all;
}

// Qt's own wording of a command line it could not read, as this program words errors.
std::string qt_error(const QString& text)
{
    std::string s = from_q(text);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (!s.empty())
        s.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(s.front())));
    return s;
}

}  // namespace

OptionForm flag(std::initializer_list<std::string_view> names)
{
    return make(names, OptionForm::Takes::Nothing);
}

OptionForm value(std::initializer_list<std::string_view> names)
{
    return make(names, OptionForm::Takes::Value);
}

OptionForm optional_value(std::initializer_list<std::string_view> names)
{
    return make(names, OptionForm::Takes::OptionalValue);
}

OptionList operator+(OptionList a, const OptionList& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const OptionList& options_every_command_accepts()
{
    static const OptionList list = {
        value({"--interface"}), value({"--port"}),           value({"--lpt"}),
        value({"--passfile"}),  value({"--trace"}),          value({"--bus-trace"}),
        value({"--log"}),       value({"--pager-password"}), value({"--registry"}),
    };
    return list;
}

const std::vector<std::string>* Args::find(std::string_view option) const
{
    const auto alias = aliases_.find(bare(option));
    if (alias == aliases_.end())
        return nullptr;
    const auto it = values_.find(alias->second);
    return it == values_.end() ? nullptr : &it->second;
}

bool Args::has(std::string_view option) const
{
    return find(option) != nullptr;
}

std::optional<std::string> Args::value(std::string_view option) const
{
    const auto* v = find(option);
    if (!v || v->empty())
        return std::nullopt;
    return v->back();
}

std::vector<std::string> Args::values(std::string_view option) const
{
    const auto* v = find(option);
    return v ? *v : std::vector<std::string>{};
}

CommandLine CommandLine::parse(const std::vector<std::string>& argv, const std::vector<Command>& commands)
{
    const auto all = every_option(commands);

    QCommandLineParser parser;
    // "-o" and "--output" alike; "-abc" is one unknown option, never "-a -b -c" or "-a bc".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const auto& [name, takes] : all) {
        QCommandLineOption option(to_q(name));
        if (takes != OptionForm::Takes::Nothing)
            option.setValueName(QStringLiteral("VALUE"));
        parser.addOption(option);
    }

    QStringList line{QStringLiteral("rt593-cli")};
    bool options_ended = false;
    bool is_value = false;  // the argument is the value of the option before it
    for (const std::string& a : argv) {
        options_ended = options_ended || (a == "--" && !is_value);
        const auto it = a.rfind('-', 0) == 0 && !options_ended && !is_value ? all.find(bare(a)) : all.end();
        is_value = it != all.end() && it->second == OptionForm::Takes::Value;
        // An option whose value may be left out takes one only after "=".
        if (it != all.end() && it->second == OptionForm::Takes::OptionalValue)
            line << to_q(a + "=");
        else
            line << to_q(a);
    }
    const bool read = parser.parse(line);

    CommandLine result;
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty())
        result.name = from_q(positional.front());
    for (qsizetype i = 1; i < positional.size(); ++i)
        result.args.positional_.push_back(from_q(positional[i]));
    result.args.help_ = parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("h"));
    for (const Command& c : commands)
        if (c.name == result.name)
            result.command = &c;
    if (!result.command)
        return result;

    // The options in the order given, each filed under the first name of the command's
    // option, so that "-o" and "--output" are one.
    std::map<std::string, qsizetype, std::less<>> used;
    for (const QString& found : parser.optionNames()) {
        const std::string name = from_q(found);
        const qsizetype nth = used[name]++;
        if (name == "h" || name == "help")
            continue;
        const OptionForm* option = option_named(result.command->options, name);
        if (!option) {
            if (option_named(options_every_command_accepts(), name))
                continue;
            if (result.error.empty())
                result.error = "unknown option " + dashed(name);
            continue;
        }
        const std::string key(bare(option->names.front()));
        for (std::string_view n : option->names)
            result.args.aliases_[std::string(bare(n))] = key;
        std::vector<std::string>& list = result.args.values_[key];
        if (option->takes != OptionForm::Takes::Nothing) {
            const QStringList given = parser.values(found);
            if (nth < given.size())
                list.push_back(from_q(given[nth]));
        }
    }
    if (result.error.empty() && !parser.unknownOptionNames().isEmpty())
        result.error = "unknown option " + dashed(from_q(parser.unknownOptionNames().front()));
    if (result.error.empty() && !read)
        result.error = qt_error(parser.errorText());
    return result;
}

}  // namespace rt593::cli
