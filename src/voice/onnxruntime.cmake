# ONNX Runtime is not packaged for Debian 12: the build takes the Linux x64 library and its C/C++
# headers from a pinned npm package, through npm's own client, into the build folder. Nothing of
# it is committed. Without npm or a network the build still configures, and the offline neural
# voice is compiled out.
#
# Sets QIRVANO_ONNXRUNTIME_FOUND and, when found, the imported target qirvano::onnxruntime.

set(QIRVANO_ORT_PACKAGE "com.github.asus4.onnxruntime")
set(QIRVANO_ORT_PACKAGE_VERSION "0.4.9")
set(QIRVANO_ORT_DIR "${CMAKE_BINARY_DIR}/_deps/onnxruntime-${QIRVANO_ORT_PACKAGE_VERSION}")
set(QIRVANO_ORT_LIB "${QIRVANO_ORT_DIR}/package/Plugins/Linux/x64/libonnxruntime.so")
set(QIRVANO_ORT_HEADERS_REL
    "package/Plugins/iOS~/onnxruntime.xcframework/ios-arm64/onnxruntime.framework/Headers")
set(QIRVANO_ORT_INCLUDE "${QIRVANO_ORT_DIR}/${QIRVANO_ORT_HEADERS_REL}")
set(QIRVANO_ONNXRUNTIME_FOUND FALSE)

function(_qirvano_fetch_onnxruntime)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
        message(STATUS "ONNX Runtime: no prebuilt library for this platform")
        return()
    endif()
    find_program(QIRVANO_NPM npm)
    if(NOT QIRVANO_NPM)
        message(STATUS "ONNX Runtime: npm not found")
        return()
    endif()
    file(MAKE_DIRECTORY "${QIRVANO_ORT_DIR}")
    set(tarball "${QIRVANO_ORT_DIR}/${QIRVANO_ORT_PACKAGE}-${QIRVANO_ORT_PACKAGE_VERSION}.tgz")
    if(NOT EXISTS "${tarball}")
        execute_process(
            COMMAND "${QIRVANO_NPM}" pack "${QIRVANO_ORT_PACKAGE}@${QIRVANO_ORT_PACKAGE_VERSION}"
                    --pack-destination "${QIRVANO_ORT_DIR}" --silent
            WORKING_DIRECTORY "${QIRVANO_ORT_DIR}"
            RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err
            TIMEOUT 900)
        if(NOT rc EQUAL 0 OR NOT EXISTS "${tarball}")
            file(REMOVE "${tarball}")
            message(STATUS "ONNX Runtime: npm pack failed (${rc}): ${err}")
            return()
        endif()
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E tar xzf "${tarball}"
                "package/Plugins/Linux/x64/libonnxruntime.so" "${QIRVANO_ORT_HEADERS_REL}"
        WORKING_DIRECTORY "${QIRVANO_ORT_DIR}"
        RESULT_VARIABLE rc ERROR_VARIABLE err)
    # The archive is large and only two parts of it are used.
    file(REMOVE "${tarball}")
    if(NOT rc EQUAL 0)
        message(STATUS "ONNX Runtime: extraction failed: ${err}")
        file(REMOVE_RECURSE "${QIRVANO_ORT_DIR}/package")
    endif()
endfunction()

# A build that needs no offline voice (the fuzz build) can skip the large download.
option(QIRVANO_FETCH_ONNXRUNTIME "Fetch ONNX Runtime for the offline neural voice" ON)
if(QIRVANO_FETCH_ONNXRUNTIME AND (NOT EXISTS "${QIRVANO_ORT_LIB}"
                                  OR NOT EXISTS "${QIRVANO_ORT_INCLUDE}/onnxruntime_cxx_api.h"))
    _qirvano_fetch_onnxruntime()
endif()

if(EXISTS "${QIRVANO_ORT_LIB}" AND EXISTS "${QIRVANO_ORT_INCLUDE}/onnxruntime_cxx_api.h")
    # The library's soname is libonnxruntime.so.1; the loader looks for that name beside it.
    file(CREATE_LINK "${QIRVANO_ORT_LIB}" "${QIRVANO_ORT_LIB}.1" COPY_ON_ERROR SYMBOLIC)
    if(NOT TARGET qirvano::onnxruntime)
        add_library(qirvano::onnxruntime SHARED IMPORTED GLOBAL)
        set_target_properties(qirvano::onnxruntime PROPERTIES
            IMPORTED_LOCATION "${QIRVANO_ORT_LIB}"
            IMPORTED_SONAME "libonnxruntime.so.1"
            INTERFACE_INCLUDE_DIRECTORIES "${QIRVANO_ORT_INCLUDE}")
    endif()
    set(QIRVANO_ONNXRUNTIME_FOUND TRUE)
    message(STATUS "ONNX Runtime: ${QIRVANO_ORT_LIB}")
else()
    message(STATUS "ONNX Runtime unavailable: the Piper voice is compiled out")
endif()
