/*
 * Turns the bytes of an update package into files in the temporary folder and starts the installer
 * among them. The package kind picks the path: an archive is checked and unpacked into a folder of
 * its own, anything else is written as a single file. Both paths end in one installer path and
 * kind, from which the command is built and given to the launcher. Files are removed again if
 * unpacking or launching fails.
 */
#include "host/updater/package_installer.h"

#include "host/updater/ascii_case.h"
#include "host/updater/package_kind.h"
#include "host/updater/temp_output.h"
#include "host/updater/zip_archive.h"

namespace host {

namespace {

// Going through u8string makes the path read the name as UTF-8 instead of the platform's narrow
// encoding.
std::filesystem::path utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// The name must be longer than the extension, so a file called just ".exe" does not count.
bool hasExtension(std::string_view name, std::string_view extension) {
  return name.size() > extension.size() && matchesIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

struct Unpacked {
  std::filesystem::path folder;
  std::filesystem::path installer;
  PackageKind kind = PackageKind::Program;
};

std::optional<Unpacked> unpackArchive(std::span<const std::uint8_t> package, const InstallRequest& request,
                                      std::string& error) {
  const auto archive = ZipArchive::open(package, error);
  if (!archive) return std::nullopt;
  // Everything is checked before the first byte is written.
  const ZipEntry* installer = nullptr;
  std::uint64_t total = 0;
  for (const auto& entry : archive->entries()) {
    if (!isSafeEntryName(entry.name)) {
      error = "the update archive holds an unsafe path: " + entry.name;
      return std::nullopt;
    }
    total += entry.size;
    // The running total is tested after each entry: with a limit of 100, sizes 60 and 50 stop at
    // the second, while 60 and 40 pass.
    if (total > request.maxUnpackedBytes) {
      error = "the update archive unpacks to more than the allowed size";
      return std::nullopt;
    }
    // The first match in archive order wins; later installers are unpacked but not started.
    if (!installer && !entry.directory() && (hasExtension(entry.name, ".exe") || hasExtension(entry.name, ".msi")))
      installer = &entry;
  }
  if (!installer) {
    error = "the update archive holds no .exe or .msi installer";
    return std::nullopt;
  }
  auto folder = makeUniqueFolder(request.tempFolder, error);
  if (!folder) return std::nullopt;
  Unpacked out{
      *folder, {}, hasExtension(installer->name, ".msi") ? PackageKind::WindowsInstaller : PackageKind::Program};
  std::string bytes;
  std::error_code ec;
  for (const auto& entry : archive->entries()) {
    const auto path = *folder / utf8Path(entry.name);
    if (entry.directory()) {
      std::filesystem::create_directories(path, ec);
      continue;
    }
    // The error code is not examined; if the folder is missing, writing the file below fails and
    // reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    // A failure halfway removes the whole folder, so no partial unpacking stays behind.
    if (!archive->read(entry, bytes, error) || !writeNewFile(path, bytes, error)) {
      std::filesystem::remove_all(*folder, ec);
      return std::nullopt;
    }
    // Matched by address, not by name, so entries() must yield the same elements in both loops.
    if (&entry == installer) out.installer = path;
  }
  return out;
}

}  // namespace

InstallOutcome installPackage(std::span<const std::uint8_t> package, const InstallRequest& request,
                              InstallerLauncher& launcher) {
  InstallOutcome outcome;
  const auto kind = packageKind(package);
  if (!kind) {
    outcome.error = kInvalidPackageFormat;
    return outcome;
  }
  // `written` is what cleanup deletes: the whole folder for an archive, or the single file, where
  // it equals `installer`.
  std::filesystem::path written, installer;
  PackageKind installerKind = *kind;
  if (*kind == PackageKind::Zip) {
    const auto unpacked = unpackArchive(package, request, outcome.error);
    if (!unpacked) return outcome;
    written = unpacked->folder;
    installer = unpacked->installer;
    installerKind = unpacked->kind;
  } else {
    const std::string_view bytes(reinterpret_cast<const char*>(package.data()), package.size());
    const auto path = writeUniqueFile(request.tempFolder, packageExtension(*kind), bytes, outcome.error);
    if (!path) return outcome;
    written = installer = *path;
  }
  const auto u8 = installer.u8string();
  const std::string installerPath(u8.begin(), u8.end());
  // The kind tested is the installer's own: for a zip holding an .msi it is WindowsInstaller, not
  // Zip.
  outcome.command = installerKind == PackageKind::WindowsInstaller
                        ? msiInstallerCommand(installerPath, request.options, request.systemRoot)
                        : programInstallerCommand(installerPath, request.options);
  // The command is stored before launching, so the outcome carries it even when the launch fails.
  outcome.error = launcher.open(*outcome.command);
  // After a successful start the files stay, because the installer is running from them.
  if (!outcome.error.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(written, ec);
  }
  return outcome;
}

}  // namespace host
