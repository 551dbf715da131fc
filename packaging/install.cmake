# The install layout, desktop integration and the .deb. Every path follows
# GNUInstallDirs, so a packager's prefix and DESTDIR work unchanged; the game
# finds its data relative to its own binary (CC_DATA_FROM_BIN).

set(CC_APP_ID org.chromacannon.ChromaCannon)
set(CC_RELEASE_DATE 2026-12-23)  # date of PROJECT_VERSION's release, for the metainfo and man page
set(CC_RELEASE_DATE_RFC2822 "Wed, 23 Dec 2026 00:00:00 +0000")  # the same, as the package changelog writes it
# Release values. The game has a web home only once someone sets one: without it the package,
# the copyright file and the metainfo name none (and the metainfo shows no screenshot, which
# lives there). The .deb is made only with a maintainer; Debian's own DEBFULLNAME and DEBEMAIL
# name one, as its tools take them.
# Build trees configured before kept made-up values in their cache: forget those.
if(CC_HOMEPAGE_URL MATCHES "chromacannon\\.example")
  unset(CC_HOMEPAGE_URL CACHE)
endif()
if(CC_PACKAGE_MAINTAINER MATCHES "chromacannon\\.example")
  unset(CC_PACKAGE_MAINTAINER CACHE)
endif()
set(CC_HOMEPAGE_URL "" CACHE STRING
  "Web home of the game, if it has one; the metainfo expects the screenshot at <url>/screenshots/level-3.png")
set(CC_DEFAULT_MAINTAINER "")
if(DEFINED ENV{DEBEMAIL})
  set(CC_DEFAULT_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(CC_PACKAGE_MAINTAINER ${CC_DEFAULT_MAINTAINER} CACHE STRING
  "Maintainer of the .deb and its changelog, as Name <address>; cpack refuses to make the .deb without one")
set(CC_COPYRIGHT_SOURCE "")
set(CC_METAINFO_WEB "")
if(CC_HOMEPAGE_URL)
  set(CC_COPYRIGHT_SOURCE "Source: ${CC_HOMEPAGE_URL}\n")
  set(CC_METAINFO_WEB "  <url type=\"homepage\">${CC_HOMEPAGE_URL}</url>
  <screenshots>
    <screenshot type=\"default\">
      <caption>A level in play: blue balls break the blue boxes of a stack</caption>
      <image type=\"source\" width=\"1280\" height=\"720\">${CC_HOMEPAGE_URL}/screenshots/level-3.png</image>
    </screenshot>
  </screenshots>\n")
endif()
set(CC_DATA_INSTALL_DIR ${CC_INSTALL_GAME_DATADIR})
set(CC_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# Icons at every hicolor size, drawn by our own tool like the sounds.
add_executable(cc-make-icons tools/make_icons.cpp tools/ui_sprites.cpp)
target_compile_options(cc-make-icons PRIVATE ${CC_WARNINGS})
target_link_libraries(cc-make-icons PRIVATE SDL2::SDL2 PkgConfig::SDL2X)
add_custom_command(OUTPUT ${CC_GENERATED_DIR}/icons.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CC_GENERATED_DIR}/icons
  COMMAND cc-make-icons ${CC_GENERATED_DIR}/icons ${CC_APP_ID}
  # The window shows the 64 px one; it travels with the data.
  COMMAND ${CMAKE_COMMAND} -E copy ${CC_GENERATED_DIR}/icons/64x64/apps/${CC_APP_ID}.png
    ${CC_GENERATED_DIR}/window-icon.png
  COMMAND ${CMAKE_COMMAND} -E touch ${CC_GENERATED_DIR}/icons.stamp
  DEPENDS cc-make-icons
  COMMENT "Drawing the application icons")
# The UI's sprites (bonus icons, counters, coin and star) come from the same tool.
add_custom_command(OUTPUT ${CC_GENERATED_DIR}/sprites.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CC_GENERATED_DIR}/sprites
  COMMAND cc-make-icons --sprites ${CC_GENERATED_DIR}/sprites
  COMMAND ${CMAKE_COMMAND} -E touch ${CC_GENERATED_DIR}/sprites.stamp
  DEPENDS cc-make-icons
  COMMENT "Drawing the UI sprites")
add_custom_target(cc-icons ALL DEPENDS ${CC_GENERATED_DIR}/icons.stamp ${CC_GENERATED_DIR}/sprites.stamp)
add_dependencies(chromacannon cc-icons)

configure_file(packaging/chromacannon.desktop.in ${CC_PACKAGING_OUT}/${CC_APP_ID}.desktop @ONLY)
configure_file(packaging/chromacannon.metainfo.xml.in ${CC_PACKAGING_OUT}/${CC_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/chromacannon.6.in ${CC_PACKAGING_OUT}/chromacannon.6 @ONLY)
configure_file(packaging/copyright.in ${CC_PACKAGING_OUT}/copyright @ONLY)
# Distributions ship the man page compressed, without a time stamp. The changelog names the
# maintainer, so it is written when the .deb is made (packaging/package_values.cmake).
add_custom_command(OUTPUT ${CC_PACKAGING_OUT}/chromacannon.6.gz
  COMMAND gzip -9nkf ${CC_PACKAGING_OUT}/chromacannon.6
  DEPENDS ${CC_PACKAGING_OUT}/chromacannon.6
  COMMENT "Compressing the man page")
add_custom_target(cc-compressed-docs ALL DEPENDS ${CC_PACKAGING_OUT}/chromacannon.6.gz)

# The store screenshot is committed; this retakes it with the offscreen renderer
# after the look of the game changed.
add_custom_target(cc-screenshot
  COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/take_screenshot.sh $<TARGET_FILE:chromacannon>
    ${CMAKE_BINARY_DIR}/screenshot-data ${CMAKE_SOURCE_DIR}/packaging/screenshots/level-3.png
  DEPENDS chromacannon
  COMMENT "Taking the store screenshot of level 3 in play")

install(TARGETS chromacannon RUNTIME DESTINATION ${CC_INSTALL_GAME_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CC_DATA_INSTALL_DIR})
install(FILES ${CC_GENERATED_DIR}/window-icon.png DESTINATION ${CC_DATA_INSTALL_DIR})
install(DIRECTORY ${CC_GENERATED_DIR}/sprites DESTINATION ${CC_DATA_INSTALL_DIR})
if(TARGET cc-sounds-gen)
  install(DIRECTORY ${CC_GENERATED_DIR}/sounds DESTINATION ${CC_DATA_INSTALL_DIR})
endif()
install(DIRECTORY ${CC_GENERATED_DIR}/pictures DESTINATION ${CC_DATA_INSTALL_DIR})
install(DIRECTORY ${CC_GENERATED_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CC_PACKAGING_OUT}/${CC_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CC_PACKAGING_OUT}/${CC_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CC_PACKAGING_OUT}/chromacannon.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CC_PACKAGING_OUT}/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/chromacannon)

# The .deb: dpkg-shlibdeps turns the libraries the binary links into package
# names; the font and the GL loaders are opened at run time, so no linker
# record names them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chromacannon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Chroma Cannon developers")
set(CPACK_PACKAGE_CONTACT ${CC_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D physics arcade game: clear boxes with balls of their own colour")
set(CPACK_PACKAGE_DESCRIPTION
  "Drag to aim a cannon that fires an endless stream of red, green and blue\nballs into stacks of boxes; a ball destroys a box of its own colour.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
if(CC_HOMEPAGE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CC_HOMEPAGE_URL})
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-comfortaa, libgl1, libegl1")
# xdg-user-dir names the Pictures folder the gallery shows (else ~/Pictures).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-user-dirs")
# Checked and used when cpack runs, so that `cpack -D CPACK_PACKAGE_CONTACT=...` can name the maintainer.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/package_values.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/package_changelog.cmake)
set(CPACK_CC_CHANGELOG_IN ${CMAKE_SOURCE_DIR}/packaging/changelog.in)
set(CPACK_CC_RELEASE_DATE_RFC2822 ${CC_RELEASE_DATE_RFC2822})
set(CPACK_CC_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/chromacannon)
include(CPack)

if(CC_TESTS)
# --version and --help against the build's version and the man page; the install layout.
target_compile_definitions(chromacannon-tests PRIVATE
  CC_VERSION="${PROJECT_VERSION}" CC_MAN_PAGE="${CC_PACKAGING_OUT}/chromacannon.6" CC_DATA_FROM_BIN="${CC_DATA_FROM_BIN}")

# An install into a scratch root, run from another folder and validated there.
set(CC_INSTALL_TEST_ROOT ${CMAKE_BINARY_DIR}/install-test)
add_test(NAME install.into_scratch_root
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh install ${CMAKE_BINARY_DIR} ${CC_INSTALL_TEST_ROOT} ${CMAKE_COMMAND})
set_tests_properties(install.into_scratch_root PROPERTIES FIXTURES_SETUP cc-install)
foreach(step run_elsewhere validate_desktop validate_metainfo deb_package deb_needs_maintainer lintian)
  add_test(NAME install.${step}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${step} ${CMAKE_BINARY_DIR} ${CC_INSTALL_TEST_ROOT}
      ${CMAKE_CPACK_COMMAND})
  set_tests_properties(install.${step} PROPERTIES FIXTURES_REQUIRED cc-install SKIP_RETURN_CODE 77)
endforeach()

# The game alone configures where none of the test tools is installed (each is hidden here).
add_test(NAME install.game_alone_configures
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${CMAKE_BINARY_DIR}/game-alone --fresh -G Ninja -DCC_TESTS=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_httplib=ON)
endif()
