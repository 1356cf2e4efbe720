# The game's libcurl, the same on Linux (scripts/linux-deps/build) and Windows
# (scripts/windows-deps/recipes.sh): Debian's source of the version below, with Debian's patches, and
# only what the game speaks: HTTPS, and gzip through zlib. The other protocols and the libraries for
# names, HTTP/2, SSH, LDAP, Kerberos and other compressions stay out. The TLS library is each
# platform's own.
# shellcheck shell=bash
# shellcheck disable=SC2034  # read by the scripts that source this file

curl_package=(curl 7.88.1-10+deb12u15 curl-7.88.1)
curl_switches=(-DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DHTTP_ONLY=ON
               -DCURL_ZLIB=ON -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DCURL_USE_LIBPSL=OFF
               -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF -DCURL_DISABLE_LDAP=ON -DCURL_USE_GSSAPI=OFF
               -DUSE_LIBRTMP=OFF)
