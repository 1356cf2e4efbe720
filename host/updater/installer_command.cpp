/*
 * Builds the program and parameter strings for the two kinds of installer. Both builders collect
 * plain arguments and pass them through the same quoting, while fixed switches that need none are
 * appended as text. Order matters in the result: the switches come first and the configured
 * installer arguments follow them.
 */
#include "host/updater/installer_command.h"

namespace host {

std::string quoteWindowsArgument(std::string_view arg) {
  // An empty argument still needs its quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(arg);
  // Backslashes are literal except before a quote: those before a quote (or before the closing
  // quote) are doubled, and the quote itself escaped.
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // One backslash and then a quote becomes three backslashes and the quote: two read back as
      // one, and the third escapes the quote.
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string joinWindowsArguments(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& arg : args) {
    // An empty first argument has already added two quotes to the output, so the separator still
    // follows it.
    if (!out.empty()) out += ' ';
    out += quoteWindowsArgument(arg);
  }
  return out;
}

InstallerCommand programInstallerCommand(const std::string& installerPath, const InstallerOptions& options) {
  std::vector<std::string> args;
  if (options.mode == InstallMode::Passive) args.emplace_back("/P");
  if (options.mode == InstallMode::Quiet) args.emplace_back("/S");
  args.emplace_back("/UPDATE");
  std::string parameters = joinWindowsArguments(args);
  // Passive mode with the program argument --x gives: /P /UPDATE /R /ARGS --x
  if (options.relaunch) {
    if (options.mode != InstallMode::BasicUi) parameters += " /R";
    parameters += " /ARGS";
    if (!options.programArgs.empty()) parameters += " " + joinWindowsArguments(options.programArgs);
  }
  if (!options.installerArgs.empty()) parameters += " " + joinWindowsArguments(options.installerArgs);
  return {installerPath, parameters};
}

InstallerCommand msiInstallerCommand(const std::string& packagePath, const InstallerOptions& options,
                                     const std::optional<std::string>& systemRoot) {
  InstallerCommand command;
  // With SYSTEMROOT set the full path is used; otherwise the bare name leaves finding msiexec to
  // the shell.
  command.program = systemRoot ? *systemRoot + "\\System32\\msiexec.exe" : "msiexec.exe";
  const char* modeSwitch = options.mode == InstallMode::Passive ? "/passive"
                           : options.mode == InstallMode::Quiet ? "/quiet"
                                                                : "/qb+";
  std::vector<std::string> args{"/i", packagePath, modeSwitch, "/promptrestart"};
  args.insert(args.end(), options.installerArgs.begin(), options.installerArgs.end());
  command.parameters = joinWindowsArguments(args);
  if (options.relaunch) {
    // msiexec reads property values itself: the whole value stands between plain quotes.
    command.parameters += " AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"" + joinWindowsArguments(options.programArgs) + "\"";
  }
  return command;
}

}  // namespace host
