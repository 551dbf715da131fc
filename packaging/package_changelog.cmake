# Run by cpack after the install into its staging folder: the package's changelog, signed by
# the package's maintainer, compressed without a time stamp as distributions ship it.
set(doc ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_CC_DOC_DIR})
configure_file(${CPACK_CC_CHANGELOG_IN} ${doc}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${doc}/changelog RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Could not compress ${doc}/changelog")
endif()
