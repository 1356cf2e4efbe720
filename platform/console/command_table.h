// The debug console's commands, one table for the whole program. Each layer adds its own: a name
// of one or more words ("skip", "meta now"), the arguments it takes as help shows them, one line
// of help and the handler. A line runs the command whose name matches the most of its leading
// words, so "kart screen" and "kart 2" reach different commands. `help` is built in and lists
// every command; every error answers in one form, "error: <what is wrong>".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ConsoleCommand;

// What a handler is given: the words after the command's name, and that text as typed (blanks
// around it dropped) for commands that take free text.
struct ConsoleCall {
  const ConsoleCommand& command;
  std::vector<std::string> args;
  std::string rest;

  // The command's usage as an error answer: "error: usage: <name> <arguments>".
  std::string usage() const;
};

using ConsoleHandler = std::function<std::string(const ConsoleCall& call)>;

struct ConsoleCommand {
  std::string name;  // one or more words separated by single spaces
  std::string args;  // what may follow the name, e.g. "<seconds>" or "[0-4]"; empty for none
  std::string help;  // one line: what the command does or answers
  ConsoleHandler run;

  // The name and its arguments, as help and the README list them.
  std::string synopsis() const;
};

// The one form of an error answer: "error: " and what is wrong.
std::string consoleError(std::string_view what);

class CommandTable {
 public:
  CommandTable();

  // Adds a command; a name already in the table is a programming error.
  void add(ConsoleCommand command);
  void add(std::string name, std::string args, std::string help, ConsoleHandler run);

  // The answer to one line: "" for a blank line, an error for a line no command takes.
  std::string execute(const std::string& line) const;

  // "commands: " and every command's synopsis, in the order they were added, separated by ", ".
  std::string help() const;

  const std::vector<ConsoleCommand>& commands() const { return commands_; }

 private:
  std::string helpFor(const ConsoleCall& call) const;

  std::vector<ConsoleCommand> commands_;
};

}  // namespace platform
