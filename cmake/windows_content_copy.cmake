# cmake -P script: copies a native build's content (NATIVE) into OUT for the Windows build and
# replaces the splash logo's vector drawing by its pre-rendered picture (see windows_content.cmake).
file(REMOVE_RECURSE ${OUT})
file(COPY ${NATIVE}/content-out/ DESTINATION ${OUT})
get_filename_component(icon_dir ${ICON} DIRECTORY)
file(COPY ${NATIVE}/content-win/skidlark.ico DESTINATION ${icon_dir})

# The splash shows the logo at 920 x 264 pixels; the picture is rendered at that size.
set(svg ${NATIVE}/content-out/lumora-logo.svg)
set(png ${OUT}/lumora-logo.png)
execute_process(COMMAND ${RSVG_CONVERT} -w 920 -h 264 -o ${png} ${svg} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "rsvg-convert could not render ${svg}")
endif()
execute_process(COMMAND base64 -w 0 ${png} OUTPUT_VARIABLE encoded RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "base64 failed on ${png}")
endif()
file(REMOVE ${png})
file(READ ${svg} vector)
string(REGEX MATCH "viewBox=\"[^\"]*\" width=\"[^\"]*\" height=\"[^\"]*\"" frame "${vector}")
file(WRITE ${OUT}/lumora-logo.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" ${frame}><title>lumora</title>"
  "<image width=\"100%\" height=\"100%\" preserveAspectRatio=\"none\" href=\"data:image/png;base64,${encoded}\"/></svg>")
