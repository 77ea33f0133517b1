cmake_policy(SET CMP0057 NEW)
# Installs the desktop component into a scratch prefix and checks every file lands in its XDG
# place; validates the AppStream file when appstreamcli is there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                        --component desktop
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f applications/org.quorl.zubrina.desktop metainfo/org.quorl.zubrina.metainfo.xml
          icons/hicolor/scalable/apps/quorl.svg icons/hicolor/16x16/apps/quorl.png
          icons/hicolor/48x48/apps/quorl.png icons/hicolor/256x256/apps/quorl.png)
  if(NOT EXISTS ${PREFIX}/share/${f})
    message(FATAL_ERROR "not installed: share/${f}")
  endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/org.quorl.zubrina.desktop entry)
foreach(line "Exec=quorl" "Icon=quorl" "Name=Quorl Jigsaw Zubrina")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                          ${PREFIX}/share/metainfo/org.quorl.zubrina.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "metainfo does not validate:\n${out}")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
