// The installer command lines: Windows quoting, read back by the Windows parsing rules, and the
// arguments for an installer program and for msiexec.
#include <gtest/gtest.h>

#include "host/updater/installer_command.h"

namespace host {
namespace {

// The Windows command-line parser's rules for the arguments after the program name: 2n
// backslashes before a quote give n and toggle quoting, 2n+1 give n and a literal quote, other
// backslashes are literal; unquoted whitespace separates arguments.
std::vector<std::string> parseWindowsArguments(std::string_view line) {
  // A backslash run cannot be judged until the character after it is known, so the loop reads the
  // whole run first and then decides. Everything else is handled one character at a time.
  std::vector<std::string> args;
  std::string current;
  // `any` records that an argument has begun, which an empty `current` cannot show. A bare pair of
  // quotes sets it without adding a character, so it still comes back as one empty argument.
  bool inQuotes = false, any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      std::size_t n = 0;
      while (i < line.size() && line[i] == '\\') ++n, ++i;
      // With three backslashes before a quote, n is 3: one backslash is kept and the odd one makes
      // the quote literal. With two, one is kept and the quote toggles quoting. Either way `i`
      // rests on the quote, and the loop's increment passes it.
      if (i < line.size() && line[i] == '"') {
        current.append(n / 2, '\\');
        if (n % 2) {
          current += '"';
        } else {
          inQuotes = !inQuotes;
        }
      } else {
        current.append(n, '\\');
        // The inner loop stopped one past the run. Stepping back lets the loop's own increment
        // land on that character, which would otherwise be skipped.
        --i;
      }
      any = true;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      // Repeated spaces or tabs find `any` false after the first one, so they add no empty
      // arguments.
      if (any) args.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  // The last argument usually has no whitespace after it, so it is stored here.
  if (any) args.push_back(current);
  return args;
}

TEST(WindowsQuoting, ArgumentsReadBackUnchanged) {
  const struct {
    const char* arg;
    const char* quoted;
  } cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"C:\\Program Files\\skidlark", "\"C:\\Program Files\\skidlark\""},
      {"C:\\temp\\", "C:\\temp\\"},
      {"C:\\my temp\\", "\"C:\\my temp\\\\\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"tab\there", "\"tab\there\""},
      {"back\\slash", "back\\slash"},
      {"ends with \\\\", "\"ends with \\\\\\\\\""},
  };
  // Each argument is checked twice: against the exact quoted text, then by parsing that text back.
  // A trailing backslash is doubled only when a closing quote follows it: `C:\temp\` stays as it
  // is, while `C:\my temp\` ends in two backslashes and a quote.
  for (const auto& c : cases) {
    EXPECT_EQ(quoteWindowsArgument(c.arg), c.quoted) << c.arg;
    const auto back = parseWindowsArguments(quoteWindowsArgument(c.arg));
    ASSERT_EQ(back.size(), 1u) << c.arg;
    EXPECT_EQ(back[0], c.arg);
  }
}

TEST(InstallerCommand, ProgramArgumentsByMode) {
  const std::string path = "C:\\Users\\Jo Ann\\AppData\\Local\\Temp\\skidlark-update-1.exe";
  // One argument for each quoting problem: a space, a trailing backslash and an embedded quote.
  const std::vector<std::string> own{"--level", "two words", "C:\\dir\\", "quote\"d"};
  const struct {
    InstallMode mode;
    bool relaunch;
    std::vector<std::string> own;
    std::vector<std::string> extra;
    std::string parameters;
  } cases[] = {
      {InstallMode::Passive, false, {}, {}, "/P /UPDATE"},
      {InstallMode::Quiet, false, {}, {}, "/S /UPDATE"},
      {InstallMode::BasicUi, false, {}, {}, "/UPDATE"},
      {InstallMode::Passive, true, {}, {}, "/P /UPDATE /R /ARGS"},
      {InstallMode::Quiet, true, own, {}, "/S /UPDATE /R /ARGS --level \"two words\" C:\\dir\\ \"quote\\\"d\""},
      {InstallMode::BasicUi, true, {"x y"}, {}, "/UPDATE /ARGS \"x y\""},
      {InstallMode::Passive, false, {}, {"/D=C:\\Games Dir\\"}, "/P /UPDATE \"/D=C:\\Games Dir\\\\\""},
  };
  // The expected order is the mode switch, /UPDATE, /R, /ARGS and the program's own arguments.
  // BasicUi has no mode switch and gets no /R even with relaunch set. Extra arguments are quoted
  // like the others.
  for (const auto& c : cases) {
    const auto command = programInstallerCommand(path, {c.mode, c.relaunch, c.own, c.extra});
    EXPECT_EQ(command.program, path);
    EXPECT_EQ(command.parameters, c.parameters);
  }
  const auto withArgs = programInstallerCommand(path, {InstallMode::Passive, true, own, {}});
  auto back = parseWindowsArguments(withArgs.parameters);
  // The four switches /P, /UPDATE, /R and /ARGS come before the program's own arguments. Another
  // switch in front of them would need a larger count here.
  back.erase(back.begin(), back.begin() + 4);
  EXPECT_EQ(back, own);
}

TEST(InstallerCommand, MsiexecFromSystemRoot) {
  const std::string package = "C:\\Users\\Jo Ann\\Temp\\skidlark-update-2.msi";
  const auto passive = msiInstallerCommand(package, {InstallMode::Passive, false, {}, {}}, "C:\\Windows");
  EXPECT_EQ(passive.program, "C:\\Windows\\System32\\msiexec.exe");
  EXPECT_EQ(passive.parameters, "/i \"C:\\Users\\Jo Ann\\Temp\\skidlark-update-2.msi\" /passive /promptrestart");

  // With an empty system root the program is the bare name msiexec.exe instead of a full path
  // below System32. The extra argument follows the fixed switches.
  const auto quiet = msiInstallerCommand(package, {InstallMode::Quiet, false, {}, {"REBOOT=ReallySuppress"}}, {});
  EXPECT_EQ(quiet.program, "msiexec.exe");
  EXPECT_EQ(quiet.parameters,
            "/i \"C:\\Users\\Jo Ann\\Temp\\skidlark-update-2.msi\" /quiet /promptrestart REBOOT=ReallySuppress");

  const auto relaunch =
      msiInstallerCommand("C:\\t\\p.msi", {InstallMode::BasicUi, true, {"--a", "b c"}, {}}, "D:\\Win");
  EXPECT_EQ(relaunch.parameters,
            "/i C:\\t\\p.msi /qb+ /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"--a \"b c\"\"");
  // Relaunching without arguments still writes LAUNCHAPPARGS, with an empty value.
  const auto noArgs = msiInstallerCommand("C:\\t\\p.msi", {InstallMode::Passive, true, {}, {}}, "C:\\Windows");
  EXPECT_EQ(noArgs.parameters, "/i C:\\t\\p.msi /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"\"");
}

}  // namespace
}  // namespace host
