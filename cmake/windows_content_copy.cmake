# cmake -P script: copies a native build's content (NATIVE) into OUT for the Windows build, with the
# application icon (see windows_content.cmake).
file(REMOVE_RECURSE ${OUT})
file(COPY ${NATIVE}/content-out/ DESTINATION ${OUT})
get_filename_component(icon_dir ${ICON} DIRECTORY)
file(COPY ${NATIVE}/content-win/skidlark.ico DESTINATION ${icon_dir})
