# The third-party libraries, which ./dev cross-builds into build/prefix.
find_package(Ogg CONFIG REQUIRED)
find_package(FLAC CONFIG REQUIRED)

add_library(flac INTERFACE)
target_compile_definitions(flac INTERFACE FLAC__NO_DLL)
target_link_libraries(flac INTERFACE FLAC::FLAC++ FLAC::FLAC Ogg::ogg)

# For the stand-ins and the tests only.
find_package(GTest CONFIG REQUIRED)
find_library(ZLIB_LIBRARY libz.a REQUIRED)
