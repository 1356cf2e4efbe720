# Recipes of the Windows libraries: for each, its Debian source package, its version, and how it is
# configured. Sourced by ./build, which defines fetch, build and the *_build helpers and runs the
# recipes of one list below, in order. Everything not needed by the game is switched off (tests,
# docs, tools, introspection).
# shellcheck shell=bash

# Everything the program links.
full_recipes=(intl libffi pcre2 glib libpng expat freetype fontconfig pixman cairo harfbuzz fribidi pango epoxy
              sdl2 webp brotli sqlite libsodium curl googletest)
# What the host and platform tests need without the program (the light build CI affords).
host_test_recipes=(brotli sqlite libsodium googletest)

recipe_intl() {
  # Message catalogue stand-in that GLib requires (see intl/libintl.h).
  intl() {
    $host-gcc-posix -O2 -c "$here/intl/intl.c" -o "$work/intl/intl.o" &&
      $host-ar rcs "$prefix/lib/libintl.a" "$work/intl/intl.o" &&
      mkdir -p "$prefix/include" &&
      cp "$here/intl/libintl.h" "$prefix/include/"
  }
  build intl intl
}

recipe_libffi() {
  fetch libffi 3.4.4-1 libffi-3.4.4
  build libffi configure_build "$src/libffi-3.4.4" --enable-shared --disable-static --disable-docs \
    --disable-multi-os-directory
  build libffi-install make -C "$work/libffi" install
}

recipe_pcre2() {
  fetch pcre2 10.42-1 pcre2-10.42
  build pcre2 cmake_build "$src/pcre2-10.42" "$work/pcre2" -DBUILD_SHARED_LIBS=ON -DBUILD_STATIC_LIBS=OFF \
    -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_JIT=OFF
}

recipe_glib() {
  fetch glib2.0 2.74.6-2+deb12u9 glib2.0-2.74.6
  # mingw-w64's GCC 12 flags a message format in a Unix-only GIO file that GLib builds as an error.
  build glib meson_build "$src/glib2.0-2.74.6" "$work/glib" -Dc_args="$cflags -Wno-error=format-nonliteral" -Dtests=false -Dnls=disabled -Dman=false \
    -Dgtk_doc=false -Dlibmount=disabled -Dselinux=disabled -Dxattr=false -Dsysprof=disabled \
    -Ddtrace=false -Dsystemtap=false -Dlibelf=disabled -Dglib_debug=disabled -Dinstalled_tests=false
}

recipe_libpng() {
  fetch libpng1.6 1.6.39-2+deb12u5 libpng1.6-1.6.39
  build libpng cmake_build "$src/libpng1.6-1.6.39" "$work/libpng" -DPNG_SHARED=ON -DPNG_STATIC=OFF \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}

recipe_expat() {
  fetch expat 2.5.0-1+deb12u2 expat-2.5.0
  # Debian's security fixes test "XML_DTD == 1", which this release's CMake header leaves empty.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$src/expat-2.5.0/expat/expat_config.h.cmake"
  build expat cmake_build "$src/expat-2.5.0/expat" "$work/expat" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=ON
}

recipe_freetype() {
  fetch freetype 2.12.1+dfsg-5+deb12u4 freetype-2.12.1+dfsg
  build freetype meson_build "$src/freetype-2.12.1+dfsg" "$work/freetype" -Dbrotli=disabled -Dbzip2=disabled \
    -Dharfbuzz=disabled -Dpng=enabled -Dzlib=system -Dtests=disabled
}

recipe_fontconfig() {
  fetch fontconfig 2.14.1-4 fontconfig-2.14.1
  build fontconfig meson_build "$src/fontconfig-2.14.1" "$work/fontconfig" -Ddoc=disabled -Dtests=disabled \
    -Dtools=disabled -Dnls=disabled -Dcache-build=disabled
}

recipe_pixman() {
  fetch pixman 0.42.2-1 pixman-0.42.2
  build pixman meson_build "$src/pixman-0.42.2" "$work/pixman" -Dtests=disabled -Dgtk=disabled \
    -Dlibpng=disabled -Dopenmp=disabled
}

recipe_cairo() {
  fetch cairo 1.16.0-7 cairo-1.16.0
  # Debian's patches change configure.ac and Makefile.am files for its own autoreconf; the release's
  # generated files are used as they stand, made newer than their sources so make never asks for
  # automake.
  [ -f "$prefix/stamps/cairo-install" ] ||
    (cd "$src/cairo-1.16.0" && touch aclocal.m4 && touch configure config.h.in && find . -name Makefile.in -exec touch {} +)
  # On Windows Cairo's locks are made when the DLL is loaded, by a DllMain that this release keeps
  # with its Windows surface: without it the first call that takes a lock before any call makes
  # them waits for ever. The same DllMain goes beside the locks themselves.
  grep -q DllMain "$src/cairo-1.16.0/src/cairo-mutex.c" || cat >>"$src/cairo-1.16.0/src/cairo-mutex.c" <<'DLLMAIN'

#if CAIRO_MUTEX_IMPL_WIN32 && !CAIRO_HAS_WIN32_SURFACE
#include <windows.h>
BOOL WINAPI DllMain (HINSTANCE instance, DWORD reason, LPVOID reserved);
BOOL WINAPI
DllMain (HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void) instance;
    (void) reserved;
    if (reason == DLL_PROCESS_ATTACH)
	CAIRO_MUTEX_INITIALIZE ();
    else if (reason == DLL_PROCESS_DETACH)
	CAIRO_MUTEX_FINALIZE ();
    return TRUE;
}
#endif
DLLMAIN
  # Cairo compiles with _FORTIFY_SOURCE, whose checked copies mingw-w64 keeps in libssp (in the
  # compiler's own folder); its static archive goes into the DLL, and so does the compiler's
  # runtime (libtool drops -static-libgcc from the link line, but not from the compiler's name),
  # so neither ships as a DLL of its own. The game draws through FreeType and fontconfig only:
  # Cairo's Windows surface and fonts stay out, and with them Pango's Windows font library. Cairo
  # opens files by their UTF-16 names on Windows with a converter that this release builds only
  # for its Windows fonts: it is asked for by name.
  build cairo configure_build "$src/cairo-1.16.0" CC="$host-gcc-posix -static-libgcc" \
    CFLAGS="$cflags -DCAIRO_HAS_UTF8_TO_UTF16=1" \
    LIBS="-L$(dirname "$($host-gcc-posix -print-libgcc-file-name)") -Wl,-Bstatic,-lssp,-Bdynamic" \
    --enable-shared --disable-static --disable-win32 \
    --disable-win32-font --enable-ft --enable-fc --enable-png --disable-xlib --disable-xcb --disable-quartz \
    --disable-gobject --disable-trace --disable-interpreter --disable-script --disable-ps --disable-pdf \
    --disable-svg --disable-gtk-doc --disable-valgrind --disable-symbol-lookup
  build cairo-install make -C "$work/cairo/src" -j "$jobs" install
}

recipe_harfbuzz() {
  fetch harfbuzz 6.0.0+dfsg-3 harfbuzz-6.0.0+dfsg
  # This release turns a file's UTF-8 name into a wide one with the C library's character set
  # (mbstowcs), which carries no letters beyond ASCII, so the game's fonts under a folder such as
  # C:\users\José or C:\users\Иван did not open: the name is read as the UTF-8 it is.
  sed -i 's/^  mbstowcs (wchar_file_name, file_name, size);$/  if (unlikely (!MultiByteToWideChar (CP_UTF8, 0, file_name, -1, wchar_file_name, size))) { hb_free (wchar_file_name); goto fail_without_close; }/' \
    "$src/harfbuzz-6.0.0+dfsg/src/hb-blob.cc"
  build harfbuzz meson_build "$src/harfbuzz-6.0.0+dfsg" "$work/harfbuzz" -Dglib=disabled -Dgobject=disabled \
    -Dcairo=disabled -Dchafa=disabled -Dicu=disabled -Dfreetype=enabled -Dtests=disabled \
    -Dintrospection=disabled -Ddocs=disabled -Dbenchmark=disabled
}

recipe_fribidi() {
  fetch fribidi 1.0.8-2.1 fribidi-1.0.8
  build fribidi meson_build "$src/fribidi-1.0.8" "$work/fribidi" -Ddocs=false
}

recipe_pango() {
  fetch pango1.0 1.50.12+ds-1 pango1.0-1.50.12+ds
  build pango meson_build "$src/pango1.0-1.50.12+ds" "$work/pango" -Dintrospection=disabled -Dfontconfig=enabled \
    -Dfreetype=enabled -Dcairo=enabled -Dlibthai=disabled -Dxft=disabled -Dsysprof=disabled -Dgtk_doc=false \
    -Dinstall-tests=false
}

recipe_epoxy() {
  fetch libepoxy 1.5.10-1 libepoxy-1.5.10
  build epoxy meson_build "$src/libepoxy-1.5.10" "$work/epoxy" -Dtests=false -Ddocs=false -Dglx=no -Degl=no \
    -Dx11=false
}

recipe_sdl2() {
  fetch libsdl2 2.26.5+dfsg-1 libsdl2-2.26.5+dfsg
  # The game starts itself (SDL_MAIN_HANDLED): its package file asks for neither SDL's WinMain
  # library nor the renaming of main that goes with it.
  sdl2() {
    cmake_build "$src/libsdl2-2.26.5+dfsg" "$work/sdl2" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF &&
      sed -i -e 's/ -lSDL2main//' -e 's/ -Dmain=SDL_main//' "$prefix/lib/pkgconfig/sdl2.pc"
  }
  build sdl2 sdl2
}

recipe_webp() {
  fetch libwebp 1.2.4-0.2+deb12u1 libwebp-1.2.4
  build webp cmake_build "$src/libwebp-1.2.4" "$work/webp" -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF \
    -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
    -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
}

recipe_brotli() {
  fetch brotli 1.0.9-2 brotli-1.0.9
  build brotli cmake_build "$src/brotli-1.0.9" "$work/brotli" -DBROTLI_DISABLE_TESTS=ON -DBROTLI_BUNDLED_MODE=OFF
}

recipe_sqlite() {
  # SQLite: the amalgamation is generated from the Debian source (with the host's tclsh) and compiled
  # into a static library.
  sqlite() {
    (cd "$work/sqlite" && nice -n 15 "$src/sqlite3-3.40.1/configure" --disable-tcl --disable-readline >/dev/null &&
      nice -n 15 make -j "$jobs" sqlite3.c) || return 1
    nice -n 15 $host-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o" &&
      $host-ar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o" || return 1
    cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
      cp "$work/sqlite/sqlite3.h" "$src/sqlite3-3.40.1/src/sqlite3ext.h" "$prefix/include/" || return 1
    mkdir -p "$prefix/lib/pkgconfig"
    printf 'prefix=%s\nName: SQLite\nDescription: SQL database engine\nVersion: 3.40.1\nLibs: -L${prefix}/lib -lsqlite3\nCflags: -I${prefix}/include\n' \
      "$prefix" > "$prefix/lib/pkgconfig/sqlite3.pc"
  }
  fetch sqlite3 3.40.1-2+deb12u2 sqlite3-3.40.1
  build sqlite sqlite
}

recipe_libsodium() {
  fetch libsodium 1.0.18-1+deb12u1 libsodium-1.0.18
  # Debian's source carries configure.ac only: its configure script is generated here, as Debian does.
  [ -x "$src/libsodium-1.0.18/configure" ] || (cd "$src/libsodium-1.0.18" && autoreconf -if >/dev/null 2>&1)
  build libsodium configure_build "$src/libsodium-1.0.18" --enable-shared --disable-static --disable-pie
  build libsodium-install make -C "$work/libsodium" -j "$jobs" install
}

recipe_curl() {
  . "$here/../curl-recipe-lib.sh"
  fetch "${curl_package[@]}"
  build curl cmake_build "$src/${curl_package[2]}" "$work/curl" "${curl_switches[@]}" -DCURL_USE_SCHANNEL=ON \
    -DCURL_USE_OPENSSL=OFF -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
}

recipe_googletest() {
  # GoogleTest for the cross-compiled test executables (Debian's googletest source package, as
  # installed in /usr/src by the GoogleTest packages).
  build googletest cmake_build /usr/src/googletest "$work/googletest" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
}
