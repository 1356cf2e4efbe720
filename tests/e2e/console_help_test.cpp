// The debug console of the real program: `help` lists exactly the commands the README's console
// tables document, with the same arguments, and every layer's commands answer a bad line in the
// one error form.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/game_process.h"
#include "view_checks.h"

namespace {

// The commands in the first column of the README's console tables, as written there (`\|` read
// as `|`): every `code` span of the first cell of each row.
std::set<std::string> documentedCommands(const std::string& readmePath) {
  std::ifstream in(readmePath);
  std::set<std::string> out;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("### Debug console"))
      inSection = true;
    else if (line.starts_with("## "))
      inSection = false;
    if (!inSection || !line.starts_with("| `")) continue;
    std::string cell;
    for (std::size_t i = 1; i < line.size() && line[i] != '|'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') ++i;
      cell += line[i];
    }
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
      const std::size_t close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      out.insert(cell.substr(open + 1, close - open - 1));
      open = close + 1;
    }
  }
  return out;
}

// The commands `help` names: "commands: " and their synopses separated by ", ".
std::set<std::string> listedCommands(const std::string& help) {
  std::set<std::string> out;
  const std::string prefix = "commands: ";
  if (!help.starts_with(prefix)) return out;
  std::string rest = help.substr(prefix.size());
  for (std::size_t at = 0; at <= rest.size();) {
    const std::size_t comma = rest.find(", ", at);
    out.insert(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 2;
  }
  return out;
}

std::string joined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += "\n  " + n;
  return out;
}

class ConsoleHelpTest : public e2e::DebugGameTest {};

TEST_F(ConsoleHelpTest, HelpListsTheDocumentedCommandsAndErrorsShareOneForm) {
  const std::set<std::string> documented = documentedCommands(SKIDLARK_README);
  ASSERT_GT(documented.size(), 40u) << "the README's console tables were not found";
  const std::set<std::string> listed = listedCommands(game_->command("help").value_or(""));
  std::set<std::string> undocumented, unknown;
  for (const std::string& c : listed)
    if (!documented.count(c)) undocumented.insert(c);
  for (const std::string& c : documented)
    if (!listed.count(c)) unknown.insert(c);
  EXPECT_TRUE(undocumented.empty()) << "listed by help, not in the README:" << joined(undocumented);
  EXPECT_TRUE(unknown.empty()) << "in the README, not listed by help:" << joined(unknown);

  EXPECT_EQ(game_->command("help kart screen").value_or(""),
            "kart screen: the window pixel where the player's kart body shows");
  // A bad line for each layer's commands: the race's, the player layer's, the host's, the window's.
  const struct {
    const char* line;
    const char* answer;
  } bad[] = {
      {"teleport", "error: unknown command 'teleport'; help lists the commands"},
      {"laps 0", "error: laps must be 1 to 99"},
      {"meta open moon", "error: usage: meta open <daily|season|shop>"},
      {"ui maybe", "error: usage: ui on|off"},
      {"view 9 0 0 0 0 0 0", "error: usage: view <track> <x> <y> <z> <lx> <ly> <lz>"},
      {"pad shake",
       "error: usage: pad attach [xbox|playstation|nintendo] | pad detach | pad press <button> | "
       "pad release <button> | pad axis <leftx|lefty|lt|rt> <-1..1>"},
  };
  for (const auto& b : bad) EXPECT_EQ(game_->command(b.line).value_or(""), b.answer) << b.line;
}

}  // namespace
