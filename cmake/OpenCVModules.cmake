# find_opencv_modules(core imgproc ...) provides the targets opencv_core, opencv_imgproc, ...
#
# Debian's per-module packages bring no CMake package file, so without one the headers and the
# libraries are looked for directly.
function(find_opencv_modules)
    find_package(OpenCV 4 QUIET COMPONENTS ${ARGN})
    if(OpenCV_FOUND)
        return()
    endif()

    find_path(OPENCV_INCLUDE_DIR opencv2/core/core_c.h PATH_SUFFIXES opencv4 REQUIRED)
    foreach(module IN LISTS ARGN)
        find_library(OPENCV_${module}_LIBRARY opencv_${module} REQUIRED)
        add_library(opencv_${module} UNKNOWN IMPORTED)
        set_target_properties(opencv_${module} PROPERTIES
            IMPORTED_LOCATION "${OPENCV_${module}_LIBRARY}"
            INTERFACE_INCLUDE_DIRECTORIES "${OPENCV_INCLUDE_DIR}")
    endforeach()
endfunction()
