# How everything is compiled and linked.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
# clang-tidy cannot follow response files.
set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)

set(CMAKE_CXX_FLAGS_CHECKED "-O1 -g1 -fsanitize=undefined -fsanitize-undefined-trap-on-error -D_GLIBCXX_ASSERTIONS")

add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0602)
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
# The compiler's runtime is linked in, so that every module imports system libraries only.
add_link_options(-static)
set(CMAKE_LINK_SEARCH_START_STATIC ON)
set(CMAKE_LINK_SEARCH_END_STATIC ON)

set(MODULES_DIR ${PROJECT_BINARY_DIR}/bin)

# glob_sources(VARIABLE FOLDER...): every source file below the folders.
function(glob_sources variable)
    list(TRANSFORM ARGN APPEND /*.cpp)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# add_module(NAME SOURCE...): bin/NAME.dll, which exports what the .def file among its sources lists.
function(add_module name)
    add_library(${name} MODULE ${ARGN})
    set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${MODULES_DIR})
    target_link_options(${name} PRIVATE LINKER:--exclude-all-symbols)
endfunction()
