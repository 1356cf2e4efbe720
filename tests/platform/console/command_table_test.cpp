// The console's command table: which command a line reaches, what it is handed, and the answers
// the table gives itself (help, usage, unknown commands).
#include "platform/console/command_table.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Each handler answers with its name, the words it got and its free text, so a case shows where
// a line went and what came with it.
CommandTable sampleTable() {
  CommandTable table;
  auto echo = [](const ConsoleCall& call) {
    std::string out = call.command.name + " [";
    for (const std::string& a : call.args) out += a + ";";
    return out + "] '" + call.rest + "'";
  };
  table.add("kart", "[0-4]", "describes a kart", echo);
  table.add("kart screen", "", "where the kart shows", echo);
  table.add("pad attach", "[family]", "plugs in a pad", echo);
  table.add("pad detach", "", "unplugs it", echo);
  table.add("sim", "<seconds>", "runs the race", [](const ConsoleCall& call) { return call.usage(); });
  return table;
}

TEST(CommandTable, ALineReachesTheCommandNamedByTheMostOfItsLeadingWords) {
  const CommandTable table = sampleTable();
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"kart", "kart [] ''"},
      {"  kart   3 ", "kart [3;] '3'"},
      {"kart screen", "kart screen [] ''"},
      {"kart screen now", "kart screen [now;] 'now'"},
      {"kart 2 screen", "kart [2;screen;] '2 screen'"},
      {"pad attach  play station\t", "pad attach [play;station;] 'play station'"},
      {"sim", "error: usage: sim <seconds>"},
      {"", ""},
      {" \t ", ""},
      {"pad", "error: usage: pad attach [family] | pad detach"},
      {"pad shake", "error: usage: pad attach [family] | pad detach"},
      {"kartscreen", "error: unknown command 'kartscreen'; help lists the commands"},
      {"Kart", "error: unknown command 'Kart'; help lists the commands"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.execute(c.line), c.answer) << "line '" << c.line << "'";
}

TEST(CommandTable, HelpListsEveryCommandInOrderAndDescribesOne) {
  const CommandTable table = sampleTable();
  const std::string all =
      "commands: help [command], kart [0-4], kart screen, pad attach [family], pad detach, sim <seconds>";
  EXPECT_EQ(table.help(), all);
  EXPECT_EQ(table.execute("help"), all);
  EXPECT_EQ(table.execute("help kart screen"), "kart screen: where the kart shows");
  EXPECT_EQ(table.execute("help  sim"), "sim <seconds>: runs the race");
  EXPECT_EQ(table.execute("help warp"), "error: no command 'warp'; help lists the commands");
  ASSERT_EQ(table.commands().size(), 6u);
  EXPECT_EQ(table.commands()[2].synopsis(), "kart screen");
}

}  // namespace
}  // namespace platform
