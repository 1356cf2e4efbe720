# Built-in content for a cross build (Windows). The content generator is a program of this
# machine, so a native build folder makes the content (its target content_files) and the cross
# build copies it: SKIDLARK_NATIVE_BUILD names that folder.
set(SKIDLARK_NATIVE_BUILD "" CACHE PATH "Native build folder whose content_files the cross build copies")
if(NOT EXISTS "${SKIDLARK_NATIVE_BUILD}/content-out.stamp")
  message(FATAL_ERROR "SKIDLARK_NATIVE_BUILD must name a native build folder with its content built "
                      "(cmake --build <folder> --target content_files)")
endif()
set(SKIDLARK_CONTENT_DIR ${CMAKE_BINARY_DIR}/content-out CACHE INTERNAL "generated content")
set(SKIDLARK_CONTENT_STAMP ${CMAKE_BINARY_DIR}/content-out.stamp CACHE INTERNAL "content stamp")
set(SKIDLARK_ICON_FILE ${CMAKE_BINARY_DIR}/content-win/skidlark.ico CACHE INTERNAL "application icon")

add_custom_command(
  OUTPUT ${SKIDLARK_CONTENT_STAMP}
  BYPRODUCTS ${SKIDLARK_ICON_FILE}
  COMMAND ${CMAKE_COMMAND} -DNATIVE=${SKIDLARK_NATIVE_BUILD} -DOUT=${SKIDLARK_CONTENT_DIR}
          -DICON=${SKIDLARK_ICON_FILE}
          -P ${CMAKE_CURRENT_LIST_DIR}/windows_content_copy.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${SKIDLARK_CONTENT_STAMP}
  DEPENDS ${SKIDLARK_NATIVE_BUILD}/content-out.stamp ${CMAKE_CURRENT_LIST_DIR}/windows_content_copy.cmake
  COMMENT "Copying the built-in content for Windows"
  VERBATIM)
add_custom_target(content_files DEPENDS ${SKIDLARK_CONTENT_STAMP})
