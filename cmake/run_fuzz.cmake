# Runs one libFuzzer target for a CTest test: from its seeds into a fresh corpus folder (so a
# run's start-up does not grow with the inputs earlier runs found), failing the test on any
# non-zero exit (a crash, a sanitizer report, a slow input, too much memory).
# Variables: FUZZER (the executable), SEEDS (folder), CORPUS (folder), ARGS (list).
file(REMOVE_RECURSE "${CORPUS}")
file(MAKE_DIRECTORY "${CORPUS}")
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${FUZZER}" ${args} "${CORPUS}" "${SEEDS}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${FUZZER} ended with ${rc}")
endif()
