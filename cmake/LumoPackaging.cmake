# cpack -G DEB: the window (lumo-png) and the command-line tool alone
# (lumo-png-cli), so a server installs no more than the tool links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumo-png)
set(CPACK_PACKAGE_VENDOR Tarvell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL window cli)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Libraries the executables link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME lumo-png)
# Loaded at run time, unseen by dpkg-shlibdeps: the sound after a batch.
# Without them the window works and stays silent.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "libqt5multimedia5-plugins, gstreamer1.0-plugins-good")
# The first line is the synopsis.
set(CPACK_DEBIAN_WINDOW_DESCRIPTION [[Make PNG files smaller by colour reduction
lumo PNG reduces PNG pictures to a palette of well chosen colours and
writes the smaller files into a new folder. This package holds the window,
its desktop entry, icons, AppStream data and a Dolphin menu entry.]])

set(CPACK_DEBIAN_CLI_PACKAGE_NAME lumo-png-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CLI_DESCRIPTION [[Make PNG files smaller by colour reduction (command line)
lumo-png-cli runs the batch of lumo PNG from the command line, for scripts
and servers.]])

include(CPack)
