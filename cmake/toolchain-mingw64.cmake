# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (POSIX thread model, so
# std::thread works). The libraries come from the prefix that scripts/windows-deps/build makes;
# its path arrives as SKIDLARK_WINDOWS_PREFIX (cache value or environment).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

if(NOT SKIDLARK_WINDOWS_PREFIX)
  set(SKIDLARK_WINDOWS_PREFIX "$ENV{SKIDLARK_WINDOWS_PREFIX}")
endif()
if(NOT SKIDLARK_WINDOWS_PREFIX OR NOT EXISTS "${SKIDLARK_WINDOWS_PREFIX}/.complete")
  message(FATAL_ERROR "SKIDLARK_WINDOWS_PREFIX must name a finished library prefix "
                      "(scripts/windows-deps/build prints it)")
endif()
set(SKIDLARK_WINDOWS_PREFIX "${SKIDLARK_WINDOWS_PREFIX}" CACHE PATH "Windows library prefix")
# Try-compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SKIDLARK_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${SKIDLARK_WINDOWS_PREFIX} /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# zlib is Debian's DLL for mingw-w64 (zlib1.dll), the one the libraries beside the program link
# too, so the process holds one zlib.

# pkg-config answers for the Windows prefix only.
set(ENV{PKG_CONFIG_LIBDIR} "${SKIDLARK_WINDOWS_PREFIX}/lib/pkgconfig:${SKIDLARK_WINDOWS_PREFIX}/share/pkgconfig:/usr/${mingw}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Header-only libraries: Debian's own headers, copied into the prefix so the cross compiler
# never reads the rest of the host's include folder.
set(SKIDLARK_HEADER_ONLY_DIRS "${SKIDLARK_WINDOWS_PREFIX}/include-header-only/stb;${SKIDLARK_WINDOWS_PREFIX}/include-header-only"
    CACHE STRING "Header-only library folders")

# Windows 10 and later: the system calls for touch screens and reduced motion are declared.
# windows.h keeps its min and max macros to itself (std::min and std::max stay usable), and the
# runtime's math header declares M_PI and its kin in strict C++ mode as glibc's does.
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -DNOMINMAX -D_USE_MATH_DEFINES")
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -DNOMINMAX -D_USE_MATH_DEFINES")

# The C and C++ runtimes and the threads library that the POSIX-thread runtime needs go into the
# executables (-static: every -l the compiler adds is taken from its static archive, and only the
# parts in use, so the threads library's own version resource stays out), so only the libraries'
# own DLLs, which CMake names by their import libraries, ship beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Build steps that run a program made here (the content packer, test discovery) run it in Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-deps/wine-run)
