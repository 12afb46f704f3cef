/*
 * Declares options on a CLI11 app and reduces every outcome of a parse to one ParseResult. The add
 * functions wrap a store callback in a CLI11 check, so the caller's variables are written while
 * parseArguments runs; they must outlive it, and a refused command line may already have changed
 * some of them. Arguments that no option took are collected rather than rejected by CLI11, then
 * looked up and refused with a suggested spelling. Set up the app and its options first, then call
 * parseArguments, and pass anything but Run to finish.
 */
#include "tool_cli.h"

#include <algorithm>
#include <cstdio>

#ifndef VELORIN_TOOLS_VERSION
// A build that sets this must define a quoted string, since versionText appends it to the tool's
// name.
#define VELORIN_TOOLS_VERSION "0"
#endif

namespace velorin {

namespace cli {

namespace {

const char kExitCodes[] =
    "Exit codes: 0 done, 1 failed while working, 2 refused before starting (bad usage), 128 + the signal\n"
    "when ended by one (130 SIGINT, 143 SIGTERM, 129 SIGHUP).";

void setUpCommon(CLI::App& app, const std::string& examples) {
    app.allow_extras();  // parseArguments refuses them by name
    app.get_formatter()->column_width(34);
    app.footer("Examples:\n" + examples + "\n" + kExitCodes);
}

// Levenshtein distance in a single row: after pass i, row[j] is the cost of turning the first i
// characters of `a` into the first j of `b`. `diagonal` saves the previous pass's row[j - 1],
// already overwritten by then. Two swapped letters cost 2, so "--szie" is 2 away from "--size".
int editDistance(const std::string& a, const std::string& b) {
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The closest long option of `app` to a mistyped one, within two edits; empty when none is close.
std::string closestOption(const CLI::App& app, const std::string& typed) {
    // Drops an attached value, so "--szie=64x64" is compared as "--szie"; without '=' the whole
    // text is kept.
    const std::string name = typed.substr(0, typed.find('='));
    std::string best;
    // One more than the largest distance accepted. The strict comparison below keeps the first
    // option found on a tie.
    int bestDistance = 3;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& longName : option->get_lnames()) {
            const int d = editDistance(name, "--" + longName);
            if (d < bestDistance) {
                bestDistance = d;
                best = "--" + longName;
            }
        }
    }
    return best;
}

std::string refuseLeftover(const CLI::App& app, const std::string& leftover) {
    // A lone "-" counts as a plain argument, while "-x" is already an unknown option.
    if (leftover.size() < 2 || leftover[0] != '-') return "unexpected argument '" + leftover + "'";
    const std::string guess = closestOption(app, leftover);
    return "unknown option '" + leftover.substr(0, leftover.find('=')) + "'" +
           (guess.empty() ? "" : " (did you mean " + guess + "?)");
}

// The first argument no option took, in the innermost subcommand that was chosen.
bool findLeftover(const CLI::App& app, std::string& text) {
    // get_subcommands() without a filter gives the subcommands chosen in this parse, and
    // remaining() lists just the app's own leftovers, so the recursion is what reaches the inner
    // ones.
    for (const CLI::App* sub : app.get_subcommands())
        if (findLeftover(*sub, text)) return true;
    const std::vector<std::string> rest = app.remaining();
    if (rest.empty()) return false;
    text = refuseLeftover(app, rest.front());
    return true;
}

// A refusal stays one line whatever the user typed: control characters are shown escaped.
std::string oneLine(const std::string& text) {
    std::string out;
    // Unsigned, because with a signed char the bytes of UTF-8 text would be negative, fall below
    // 0x20 and be escaped.
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof(escaped), "\\x%02x", c);
        out += escaped;
    }
    return out;
}

// Reasons quote what was typed, so parseArguments builds its refusals here to have them escaped.
ParseResult refused(const std::string& why) { return {Parsed::Refused, oneLine(why)}; }

// Help texts sit in a column beside the option names; long ones are broken at spaces so that the
// whole help fits a 100-column terminal (CLI11 indents the lines after the first).
std::string wrapHelp(const std::string& text) {
    // Once a line exceeds this many characters, its last space becomes the line break; the length
    // is unchanged, so positions in `out` stay valid. A 70-letter word has no space to break at
    // and stays whole until the space after it arrives.
    constexpr std::size_t kWidth = 64;
    std::string out;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\n') lineStart = out.size();
        if (out.size() - lineStart <= kWidth) continue;
        const std::size_t space = out.rfind(' ');
        if (space == std::string::npos || space < lineStart) continue;
        out[space] = '\n';
        lineStart = space + 1;
    }
    return out;
}

}  // namespace

// The version text is built here from the app's name, so the app must be named before this call.
void setUpTool(CLI::App& app, const std::string& examples) {
    app.set_help_flag("-h,--help", "Show this help and exit");
    app.set_version_flag("--version", versionText(app.get_name()), "Show the version and exit");
    setUpCommon(app, examples);
}

CLI::App* addSubcommand(CLI::App& app, const std::string& name, const std::string& description,
                        const std::string& examples) {
    CLI::App* sub = app.add_subcommand(name, wrapHelp(description));
    // Replaces the help flag CLI11 copies from the parent, whose description speaks of the whole
    // tool.
    sub->set_help_flag("-h,--help", "Show this subcommand's help and exit");
    setUpCommon(*sub, examples);
    return sub;
}

CLI::Option* addValue(CLI::App& app, const std::string& name, const std::string& typeName, const std::string& help,
                      Store store) {
    // The check stores as it goes: CLI11 runs it on every occurrence, in the order given.
    CLI::Validator check(
        [store](std::string& text) {
            std::string why;
            // CLI11 reads an empty string as "accepted", so a store that returns false must also
            // fill `why`, or its refusal is lost.
            return store(text, why) ? std::string() : why;
        },
        "", "");
    // Must stay const: the two-argument add_option takes a const string as the description, but a
    // non-const one as the variable to fill.
    const std::string description = wrapHelp(help);
    return app.add_option(name, description)
        ->type_name(typeName)
        ->check(check)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

CLI::Option* addText(CLI::App& app, const std::string& name, std::string& target, const std::string& typeName,
                     const std::string& help) {
    // `target` is captured by reference and the type name by copy. An empty text is refused before
    // `target` is touched, so its earlier value stays.
    return addValue(app, name, typeName, help, [&target, typeName](const std::string& text, std::string& why) {
        if (text.empty()) {
            why = "needs a non-empty " + typeName;
            return false;
        }
        target = text;
        return true;
    });
}

CLI::Option* addWholeNumber(CLI::App& app, const std::string& name, int& target, long low, long high,
                            const std::string& help) {
    return addValue(app, name, "N", help, [&target, low, high](const std::string& text, std::string& why) {
        long value = 0;
        if (!parseWholeNumber(text, low, high, value, why)) return false;
        // `low` and `high` must lie within int, or this cast could change the value.
        target = static_cast<int>(value);
        return true;
    });
}

CLI::Option* addChoice(CLI::App& app, const std::string& name, int& index, const std::vector<std::string>& choices,
                       const std::string& help) {
    std::string typeName;
    for (const std::string& c : choices) typeName += (typeName.empty() ? "" : "|") + c;
    // The choices are copied, so the caller may pass a temporary list; `index` is a reference and
    // must last until the parse. The choices "mp4" and "webm" appear in the help as "mp4|webm".
    return addValue(app, name, typeName, help, [&index, choices](const std::string& text, std::string& why) {
        return parseChoice(text, choices, index, why);
    });
}

CLI::Option* addDemoTimes(CLI::App& app, const std::string& name, std::vector<int32_t>& target, int32_t endMs,
                          const std::string& help) {
    return addValue(app, name, "MS[,MS...]", help, [&target, endMs](const std::string& text, std::string& why) {
        // `target` is not cleared first, so times already in it stay in front of the parsed ones.
        return parseDemoTimes(text, endMs, target, why);
    });
}

ParseResult parseArguments(CLI::App& app, int argc, const char* const* argv) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed;
    for (int i = argc - 1; i >= 0; --i) reversed.emplace_back(argv[i]);
    ParseResult result;
    try {
        // The handlers below run from particular to general: help, version and mismatch exceptions
        // all derive from ParseError, whose handler would otherwise turn them into plain refusals.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // help() passes on to a chosen subcommand, so its own options are shown.
        return {Parsed::Exit, app.help()};
    } catch (const CLI::CallForVersion& e) {
        return {Parsed::Exit, std::string(e.what()) + "\n"};
    } catch (const CLI::ArgumentMismatch& e) {
        // "--size: 1 required WxH missing" and the like: the value was left out.
        const std::string what = e.what();
        return refused(what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::ParseError& e) {
        // A mistyped option explains a missing required one: name it first.
        std::string leftover;
        if (findLeftover(app, leftover)) return refused(leftover);
        return refused(e.what());
    }
    std::string leftover;
    // Needed after a successful parse too: extras are allowed, so a mistyped option raises no
    // exception and would otherwise be ignored.
    if (findLeftover(app, leftover)) return refused(leftover);
    return result;
}

// Expects Exit or Refused; a Run result would be printed as a refusal with an empty reason and
// return the usage code.
int finish(const std::string& toolName, const ParseResult& result) {
    if (result.status == Parsed::Exit) {
        std::fputs(result.text.c_str(), stdout);
        std::fflush(stdout);
        return 0;
    }
    std::fprintf(stderr, "%s: %s\n", toolName.c_str(), result.text.c_str());
    std::fflush(stderr);
    return kExitUsage;
}

std::string versionText(const std::string& toolName) { return toolName + " " + VELORIN_TOOLS_VERSION; }

}  // namespace cli

}  // namespace velorin
