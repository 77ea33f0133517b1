cmake_policy(SET CMP0057 NEW)
# Installs the desktop component into a scratch prefix and checks every file lands in its XDG
# place; validates the menu entry and the AppStream file when desktop-file-validate and
# appstreamcli are there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                        --component desktop
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f applications/org.quorl.zubrina.desktop metainfo/org.quorl.zubrina.metainfo.xml
          icons/hicolor/scalable/apps/quorl.svg icons/hicolor/16x16/apps/quorl.png
          icons/hicolor/48x48/apps/quorl.png icons/hicolor/256x256/apps/quorl.png
          mime/packages/quorl.xml
          icons/hicolor/scalable/mimetypes/application-x-quorl-jigsaw.svg
          icons/hicolor/48x48/mimetypes/application-x-quorl-jigsaw.png
          icons/hicolor/scalable/mimetypes/application-x-quorl-saved-game.svg
          icons/hicolor/48x48/mimetypes/application-x-quorl-saved-game.png)
  if(NOT EXISTS ${PREFIX}/share/${f})
    message(FATAL_ERROR "not installed: share/${f}")
  endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/org.quorl.zubrina.desktop entry)
foreach(line "Exec=quorl %f" "Icon=quorl" "Name=Quorl Jigsaw Zubrina"
             "MimeType=application/x-quorl-jigsaw;application/x-quorl-saved-game;")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
file(READ ${PREFIX}/share/mime/packages/quorl.xml mime)
foreach(part "type=\"application/x-quorl-jigsaw\"" "value=\"QUORL1.0\"" "pattern=\"*.qrl\""
             "type=\"application/x-quorl-saved-game\"" "value=\"QUORLSLV1.0\""
             "pattern=\"*.sv1\"")
  string(FIND "${mime}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the file types lack ${part}")
  endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE}
                          ${PREFIX}/share/applications/org.quorl.zubrina.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "the desktop entry does not validate:\n${out}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --pedantic --no-net
                          ${PREFIX}/share/metainfo/org.quorl.zubrina.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "metainfo does not validate:\n${out}")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
