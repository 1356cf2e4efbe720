// Matching a console line to its command, and the answers the table itself gives.
#include "platform/console/command_table.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <sstream>

namespace platform {

namespace {

// Extraction skips runs of whitespace, so blank text gives an empty list and extra blanks between
// words make no difference.
std::vector<std::string> splitWords(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The cast matters for bytes above 127: isspace is undefined for a negative char other than EOF.
bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The text after the first `count` words, without the blanks around it.
std::string textAfterWords(const std::string& line, std::size_t count) {
  // Walks the line itself instead of joining words, so blanks inside free text survive: "say  a
  // b " with a count of 1 gives "a   b".
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    while (at < line.size() && blank(line[at])) ++at;
    while (at < line.size() && !blank(line[at])) ++at;
  }
  while (at < line.size() && blank(line[at])) ++at;
  std::size_t end = line.size();
  while (end > at && blank(line[end - 1])) --end;
  return line.substr(at, end - at);
}

// How many leading words of `words` the command's name takes: its word count, or 0 when the
// name does not match.
std::size_t matchLength(const ConsoleCommand& command, const std::vector<std::string>& words) {
  const std::vector<std::string> name = splitWords(command.name);
  // The size test has to come first, because std::equal reads as many entries of `words` as the
  // name has.
  if (name.size() > words.size() || !std::equal(name.begin(), name.end(), words.begin())) return 0;
  return name.size();
}

std::string joinSynopses(const std::vector<const ConsoleCommand*>& commands, std::string_view separator) {
  std::string out;
  for (const ConsoleCommand* c : commands) {
    if (!out.empty()) out += separator;
    out += c->synopsis();
  }
  return out;
}

}  // namespace

std::string consoleError(std::string_view what) { return "error: " + std::string(what); }

std::string ConsoleCall::usage() const { return consoleError("usage: " + command.synopsis()); }

std::string ConsoleCommand::synopsis() const { return args.empty() ? name : name + " " + args; }

CommandTable::CommandTable() {
  // The handler reads the table when it runs, so help also lists the commands added after this
  // one.
  add("help", "[command]", "lists the commands, or says what one does",
      [this](const ConsoleCall& call) { return helpFor(call); });
}

void CommandTable::add(ConsoleCommand command) {
  assert(!command.name.empty() && command.run);
  // helpFor compares a name with words joined by single spaces, so a name with blanks around it
  // could never be found there.
  assert(command.name == textAfterWords(command.name, 0) && "a name has no blanks around it");
  assert(std::none_of(commands_.begin(), commands_.end(),
                      [&](const ConsoleCommand& c) { return c.name == command.name; }) &&
         "each command is added once");
  commands_.push_back(std::move(command));
}

void CommandTable::add(std::string name, std::string args, std::string help, ConsoleHandler run) {
  add(ConsoleCommand{std::move(name), std::move(args), std::move(help), std::move(run)});
}

std::string CommandTable::execute(const std::string& line) const {
  const std::vector<std::string> words = splitWords(line);
  if (words.empty()) return "";
  const ConsoleCommand* best = nullptr;
  std::size_t bestLength = 0;
  for (const ConsoleCommand& c : commands_) {
    // Strictly greater, so a length of 0 (no match) is never taken. With "kart" and "kart screen"
    // in the table, the line "kart screen" scores 1 and 2 and runs the longer name, while "kart 2"
    // runs "kart" with "2" as its argument.
    if (const std::size_t n = matchLength(c, words); n > bestLength) {
      best = &c;
      bestLength = n;
    }
  }
  if (best) {
    // The call is a local that refers to the table's own entry, so a handler must not keep a
    // reference to it after returning.
    const ConsoleCall call{*best,
                           {words.begin() + static_cast<std::ptrdiff_t>(bestLength), words.end()},
                           textAfterWords(line, bestLength)};
    return best->run(call);
  }
  // The first word of a group of commands ("meta", "pad") with no known word after it.
  std::vector<const ConsoleCommand*> group;
  // The added space makes the first word match whole: "meta" finds "meta now", but "met" does not.
  for (const ConsoleCommand& c : commands_)
    if (c.name.starts_with(words[0] + " ")) group.push_back(&c);
  if (!group.empty()) return consoleError("usage: " + joinSynopses(group, " | "));
  return consoleError("unknown command '" + words[0] + "'; help lists the commands");
}

std::string CommandTable::help() const {
  std::vector<const ConsoleCommand*> all;
  for (const ConsoleCommand& c : commands_) all.push_back(&c);
  return "commands: " + joinSynopses(all, ", ");
}

std::string CommandTable::helpFor(const ConsoleCall& call) const {
  if (call.args.empty()) return help();
  std::string wanted;
  // Joining with single spaces restores the form in which names are stored, so "help meta   now"
  // still finds "meta now".
  for (const std::string& w : call.args) wanted += (wanted.empty() ? "" : " ") + w;
  for (const ConsoleCommand& c : commands_)
    if (c.name == wanted) return c.synopsis() + ": " + c.help;
  return consoleError("no command '" + wanted + "'; help lists the commands");
}

}  // namespace platform
