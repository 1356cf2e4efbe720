# How the game installs on Linux (`cmake --install`, and the Debian package scripts/package-deb
# builds from it): the program and its own libcurl in a private folder, a link to the program
# where games live, the desktop entry, the icons of the hicolor theme and the AppStream metainfo.
#
#   <prefix>/lib/skidlark/skidlark          the program
#   <prefix>/lib/skidlark/lib/libcurl.so.4  its libcurl, loaded from lib/ beside it (never over the system's)
#   <prefix>/games/skidlark                 -> ../lib/skidlark/skidlark
#   <prefix>/share/applications/<app id>.desktop
#   <prefix>/share/icons/hicolor/{48x48,64x64,128x128,256x256,scalable}/apps/<app id>.{png,svg}
#   <prefix>/share/metainfo/<app id>.metainfo.xml
#   <prefix>/share/man/man6/skidlark.6.gz
set(SKIDLARK_PRIVATE_DIR lib/skidlark)

# The release's date for the metainfo: the commit's day when the source is a git checkout (the same
# for every build of one commit), else the day of the build.
execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" log -1 --format=%cs
                OUTPUT_VARIABLE SKIDLARK_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT SKIDLARK_RELEASE_DATE MATCHES "^[0-9]+-[0-9]+-[0-9]+$")
  string(TIMESTAMP SKIDLARK_RELEASE_DATE "%Y-%m-%d" UTC)
endif()
set(SKIDLARK_METAINFO ${CMAKE_BINARY_DIR}/content-linux/${SKIDLARK_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/${SKIDLARK_APP_ID}.metainfo.xml.in ${SKIDLARK_METAINFO} @ONLY)
set(SKIDLARK_DESKTOP_FILE ${PROJECT_SOURCE_DIR}/packaging/linux/${SKIDLARK_APP_ID}.desktop)

set(SKIDLARK_MAN_PAGE ${CMAKE_BINARY_DIR}/content-linux/skidlark.6.gz)
add_custom_command(OUTPUT ${SKIDLARK_MAN_PAGE}
                   COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/packaging/linux/skidlark.6 > ${SKIDLARK_MAN_PAGE}
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/linux/skidlark.6 VERBATIM)
add_custom_target(skidlark_man_page ALL DEPENDS ${SKIDLARK_MAN_PAGE})

install(TARGETS skidlark RUNTIME DESTINATION ${SKIDLARK_PRIVATE_DIR})
install(FILES ${SKIDLARK_CURL_RUNTIME} DESTINATION ${SKIDLARK_PRIVATE_DIR}/lib)
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games\")
file(CREATE_LINK ../${SKIDLARK_PRIVATE_DIR}/skidlark \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/skidlark\" SYMBOLIC)")
install(FILES ${SKIDLARK_DESKTOP_FILE} DESTINATION share/applications)
install(DIRECTORY ${SKIDLARK_ICON_THEME_DIR}/hicolor DESTINATION share/icons)
install(FILES ${SKIDLARK_METAINFO} DESTINATION share/metainfo)
install(FILES ${SKIDLARK_MAN_PAGE} DESTINATION share/man/man6)
