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

# qirvano_add_test(NAME n SOURCES ... LIBS ... [ENV k=v ...] [TIMEOUT s] [LABELS ...])
# A Qt Test executable registered with CTest, run offscreen with a private per-user root and a
# session bus address that leads nowhere, so no test reaches the user's own keyring.
function(qirvano_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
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
endfunction()

# qirvano_add_fuzz(NAME n SOURCES ... LIBS ... [SECONDS s])
# A target with the LLVMFuzzerTestOneInput entry point. Under clang it links libFuzzer;
# otherwise fuzz/driver.cpp feeds it random and mutated inputs for a bounded time, so CI runs
# it with the normal compiler. Registered as a test in both forms.
function(qirvano_add_fuzz)
    cmake_parse_arguments(F "" "NAME;SECONDS" "SOURCES;LIBS;CORPUS" ${ARGN})
    if(NOT F_SECONDS)
        set(F_SECONDS 20)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_executable(${F_NAME} ${F_SOURCES})
        target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address)
        target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address)
        add_test(NAME ${F_NAME} COMMAND ${F_NAME} -max_total_time=${F_SECONDS} -max_len=4096)
    else()
        add_executable(${F_NAME} ${F_SOURCES} "${PROJECT_SOURCE_DIR}/fuzz/driver.cpp")
        add_test(NAME ${F_NAME} COMMAND ${F_NAME} --seconds=${F_SECONDS} ${F_CORPUS})
    endif()
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 600 LABELS fuzz
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LOCALAPPDATA=${CMAKE_BINARY_DIR}/test-home/${F_NAME}")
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
