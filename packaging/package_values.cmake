# Read by cpack before it makes the .deb: a package names its maintainer, and the build has no
# made-up one to fall back on.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGE_CONTACT)
  message(FATAL_ERROR "The .deb needs a maintainer: configure with -DCC_PACKAGE_MAINTAINER=\"Name <address>\" "
    "(or with DEBFULLNAME and DEBEMAIL set), or run cpack -D CPACK_PACKAGE_CONTACT=\"Name <address>\"")
endif()
