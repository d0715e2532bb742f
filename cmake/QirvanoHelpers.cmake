# Shared helpers for the project's libraries, tests, benchmarks and fuzz targets.

# qirvano_add_subdirs(): adds every direct subfolder that has a CMakeLists.txt, so each
# module can be added without touching its parent.
function(qirvano_add_subdirs)
    file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}"
           AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# qirvano_use_sanitizer_defaults(target): in a sanitizer build, links the sanitizers' defaults
# (the one suppression file, UBSan halting on a report) into the executable.
function(qirvano_use_sanitizer_defaults target)
    if(TARGET qirvano_sanitizer_defaults)
        target_link_libraries(${target} PRIVATE qirvano_sanitizer_defaults)
    endif()
endfunction()

# qirvano_add_test(NAME n SOURCES ... LIBS ... [ENV k=v ...] [TIMEOUT s] [LABELS ...])
# A Qt Test executable registered with CTest, run offscreen with a private per-user root and a
# session bus address that leads nowhere, so no test reaches the user's own keyring.
function(qirvano_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    qirvano_use_sanitizer_defaults(${T_NAME})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set(test_root "${CMAKE_BINARY_DIR}/test-home/${T_NAME}")
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LOCALAPPDATA=${test_root};QIRVANO_TEST=1;DBUS_SESSION_BUS_ADDRESS=unix:path=${test_root}/no-session-bus;${T_ENV}")
    if(T_LABELS)
        set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()

# qirvano_add_bench(NAME n SOURCES ... LIBS ...): a Google Benchmark executable (not a test).
function(qirvano_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE benchmark::benchmark ${B_LIBS})
    qirvano_use_sanitizer_defaults(${B_NAME})
endfunction()

# qirvano_add_fuzz(NAME n SOURCES ... LIBS ... SEEDS file [SECONDS s] [INPUT_TIMEOUT s])
# A target with the LLVMFuzzerTestOneInput entry point, registered as a test (label "fuzz")
# that runs it for SECONDS. SEEDS is a text file of the repository holding one seed input a
# line (typed problems). In the fuzz build (QIRVANO_FUZZ, clang) it links libFuzzer and runs
# coverage-guided over the seeds, with every library instrumented; it fails on a crash, a
# sanitizer report, an input taking over INPUT_TIMEOUT seconds (10) or memory over 2 GB.
# Otherwise fuzz/driver.cpp feeds it the seeds and random and mutated inputs, so it runs with
# any compiler.
function(qirvano_add_fuzz)
    cmake_parse_arguments(F "" "NAME;SECONDS;SEEDS;INPUT_TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT F_SECONDS)
        set(F_SECONDS 20)
    endif()
    if(NOT F_INPUT_TIMEOUT)
        set(F_INPUT_TIMEOUT 10)
    endif()
    if(QIRVANO_FUZZ)
        add_executable(${F_NAME} ${F_SOURCES})
        target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
        # libFuzzer reads corpus folders: the seeds, one file a line, and a folder of its own
        # for the inputs it finds, emptied before each run.
        set(seed_dir "${CMAKE_BINARY_DIR}/fuzz-seeds/${F_NAME}")
        set(corpus_dir "${CMAKE_BINARY_DIR}/fuzz-corpus/${F_NAME}")
        set(artifacts "${CMAKE_BINARY_DIR}/fuzz-artifacts/${F_NAME}")
        file(REMOVE_RECURSE "${seed_dir}")
        file(MAKE_DIRECTORY "${seed_dir}" "${corpus_dir}" "${artifacts}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${F_SEEDS}")
        # Line by line through the text itself: as a CMake list, a seed holding ";" or an
        # unmatched "[" would run into its neighbours.
        file(READ "${F_SEEDS}" rest)
        set(n 0)
        while(NOT rest STREQUAL "")
            string(FIND "${rest}" "\n" eol)
            if(eol EQUAL -1)
                set(seed "${rest}")
                set(rest "")
            else()
                string(SUBSTRING "${rest}" 0 ${eol} seed)
                math(EXPR next "${eol} + 1")
                string(SUBSTRING "${rest}" ${next} -1 rest)
            endif()
            math(EXPR n "${n} + 1")
            file(WRITE "${seed_dir}/seed-${n}" "${seed}")
        endwhile()
        # Inputs up to 4096 bytes from the first run on (no slow growth of the length limit),
        # so the long numbers and word problems near the reader's 1,000-character limit are
        # reached and mutated.
        set(args -max_total_time=${F_SECONDS} -max_len=4096 -len_control=0
                 -timeout=${F_INPUT_TIMEOUT}
                 -rss_limit_mb=2048 -print_final_stats=1 -close_fd_mask=1
                 -artifact_prefix=${artifacts}/)
        list(JOIN args " " args)
        add_test(NAME ${F_NAME}
                 COMMAND "${CMAKE_COMMAND}" -DFUZZER=$<TARGET_FILE:${F_NAME}>
                         "-DSEEDS=${seed_dir}" "-DCORPUS=${corpus_dir}" "-DARGS=${args}"
                         -P "${PROJECT_SOURCE_DIR}/cmake/run_fuzz.cmake")
    else()
        add_executable(${F_NAME} ${F_SOURCES} "${PROJECT_SOURCE_DIR}/fuzz/driver.cpp")
        add_test(NAME ${F_NAME} COMMAND ${F_NAME} --seconds=${F_SECONDS} "${F_SEEDS}")
    endif()
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    qirvano_use_sanitizer_defaults(${F_NAME})
    if(TARGET qirvano_fuzzers)
        add_dependencies(qirvano_fuzzers ${F_NAME})
    endif()
    math(EXPR limit "${F_SECONDS} + 300")
    set_tests_properties(${F_NAME} PROPERTIES TIMEOUT ${limit} LABELS fuzz
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QIRVANO_TEST=1;LOCALAPPDATA=${CMAKE_BINARY_DIR}/test-home/${F_NAME}")
endfunction()

# qirvano_glob_tests(LIBS ... [EXCLUDE name...]): one test per test_*.cpp file of the current
# folder, except the named ones (which the folder then adds with their own libraries).
function(qirvano_glob_tests)
    cmake_parse_arguments(G "" "" "LIBS;ENV;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
    foreach(src IN LISTS sources)
        get_filename_component(name "${src}" NAME_WE)
        if(name IN_LIST G_EXCLUDE)
            continue()
        endif()
        qirvano_add_test(NAME ${name} SOURCES "${src}" LIBS ${G_LIBS} ENV ${G_ENV})
    endforeach()
endfunction()
