# The Wine settings every script runs Windows programs with (sourced): quiet, no set-up of .NET
# or the browser engine, and no menu builder, which would write Start-menu entries, desktop
# files and file associations into the user's own home for each program the scripts install.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
