#pragma once

// The command line every tool shares: -h/--help (options and examples, exit 0), --version,
// "--opt value" and "--opt=value", values checked as they are read (cli_values.h) and refusals
// that name the option the user typed, one line each, exit code 2.
//
//   CLI::App app{"Renders frames of the demo", "velorin-capture"};
//   cli::setUpTool(app, kExamples);
//   cli::addWholeNumber(app, "--crf", options.crf, 0, 63, "Quality: lower is better");
//   const cli::ParseResult parsed = cli::parseArguments(app, argc - 1, argv + 1);
//   if (parsed.status != cli::Parsed::Run) return cli::finish("velorin-capture", parsed);

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli_values.h"

namespace velorin {

namespace cli {

constexpr int kExitUsage = 2;

// Help and version flags, the examples and exit codes under the option list, unknown arguments
// left for parseArguments to refuse by name. Subcommands get the same through addSubcommand.
void setUpTool(CLI::App& app, const std::string& examples);
CLI::App* addSubcommand(CLI::App& app, const std::string& name, const std::string& description,
                        const std::string& examples);

// Options with a value. Each checks every occurrence as it is read and stores it; given twice, a
// single value keeps the last one. A refusal reads "--name: <reason>".
using Store = std::function<bool(const std::string& text, std::string& why)>;
CLI::Option* addValue(CLI::App& app, const std::string& name, const std::string& typeName, const std::string& help,
                      Store store);
CLI::Option* addText(CLI::App& app, const std::string& name, std::string& target, const std::string& typeName,
                     const std::string& help);
CLI::Option* addWholeNumber(CLI::App& app, const std::string& name, int& target, long low, long high,
                            const std::string& help);
CLI::Option* addChoice(CLI::App& app, const std::string& name, int& index, const std::vector<std::string>& choices,
                       const std::string& help);
// Repeatable, each occurrence one time or a comma list; times are appended in the order given.
CLI::Option* addDemoTimes(CLI::App& app, const std::string& name, std::vector<int32_t>& target, int32_t endMs,
                          const std::string& help);

enum class Parsed {
    Run,      // go on with the parsed options
    Exit,     // help or version was asked for: `text` goes to stdout, exit 0
    Refused,  // `text` is the one-line reason, exit 2
};
struct ParseResult {
    Parsed status = Parsed::Run;
    std::string text;
};

// Parses the arguments after the program name. CLI11 reports through exceptions; they stop here.
ParseResult parseArguments(CLI::App& app, int argc, const char* const* argv);

// Prints an Exit or Refused result as every tool does ("tool: reason" on stderr, with a pointer to
// --help) and returns the exit code.
int finish(const std::string& toolName, const ParseResult& result);

// "velorin-capture 1.0.0": what --version prints.
std::string versionText(const std::string& toolName);

}  // namespace cli

}  // namespace velorin
