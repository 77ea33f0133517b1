cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix and runs the installed quorl-tool on an installed
# jigsaw: first as `cmake --install` lays it out (bin/, share/quorl/), then moved into the games
# layout of a distribution package (games/, share/games/quorl/). Both times the tool must find
# the tab sheet in its data folder and solve the jigsaw. The manual pages and the completion
# must be installed.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f share/man/man6/quorl-tool.6 share/bash-completion/completions/quorl-tool)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

function(solve tool data)
  execute_process(COMMAND ${tool} autoplay ${data}/jigsaws/dandelions.qrl --shape 4 --level 13
                          --seed 5 --field 800x600
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "solved=1 ")
    message(FATAL_ERROR "${tool} did not solve the jigsaw in ${data} (${rc}):\n${out}${err}")
  endif()
endfunction()

solve(${PREFIX}/bin/quorl-tool ${PREFIX}/share/quorl)
file(MAKE_DIRECTORY ${PREFIX}/share/games)
file(RENAME ${PREFIX}/bin ${PREFIX}/games)
file(RENAME ${PREFIX}/share/quorl ${PREFIX}/share/games/quorl)
solve(${PREFIX}/games/quorl-tool ${PREFIX}/share/games/quorl)
file(REMOVE_RECURSE ${PREFIX})
