# The install and the Debian package, made from this build folder into the
# tests' own temporary folders and checked there.
set(CORAVEL_INSTALL_TEST_DEFINITIONS
    CORAVEL_BUILD_DIR="${CMAKE_BINARY_DIR}"
    CORAVEL_APP_DIR="${CORAVEL_APP_DIR}"
    CORAVEL_SHARE_DIR="${CORAVEL_SHARE_DIR}")

coravel_add_test(tst_install SOURCES tst_install.cpp LIBS Qt5::Gui LABELS install)
add_dependencies(tst_install coravel vexanet strevo images translations)
target_compile_definitions(tst_install PRIVATE ${CORAVEL_INSTALL_TEST_DEFINITIONS}
    CORAVEL_CMAKE="${CMAKE_COMMAND}")

# Where the Debian tools are: dpkg-deb reads the package, dpkg-shlibdeps
# and file let cpack compute its Depends.
find_program(CORAVEL_DPKG_DEB dpkg-deb)
find_program(CORAVEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(CORAVEL_FILE file)
if(CORAVEL_DPKG_DEB AND CORAVEL_DPKG_SHLIBDEPS AND CORAVEL_FILE)
    coravel_add_test(tst_package SOURCES tst_package.cpp LABELS install)
    add_dependencies(tst_package coravel vexanet strevo images translations)
    target_compile_definitions(tst_package PRIVATE ${CORAVEL_INSTALL_TEST_DEFINITIONS}
        CORAVEL_CPACK="${CMAKE_CPACK_COMMAND}" CORAVEL_VERSION="${PROJECT_VERSION}")
endif()
