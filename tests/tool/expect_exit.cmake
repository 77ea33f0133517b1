# Runs TOOL with ARGS (a ;-list) and fails unless it exits with CODE and, when given, its
# standard error matches STDERR_MATCH.
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${CODE}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED STDERR_MATCH AND NOT err MATCHES "${STDERR_MATCH}")
  message(FATAL_ERROR "stderr does not match '${STDERR_MATCH}': ${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "nothing expected on stdout, got: ${out}")
endif()
