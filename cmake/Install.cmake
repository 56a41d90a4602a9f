# cmake --install build/release --prefix FOLDER: the stripped plug-in, and the notices that must travel with it.
install(TARGETS pavdec LIBRARY DESTINATION .)
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/pavdec.dll\"
                              COMMAND_ERROR_IS_FATAL ANY)")

install(FILES NOTICES.md DESTINATION .)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses RENAME mingw-w64.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses RENAME gcc-runtime.txt)
